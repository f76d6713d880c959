// brindlewisp: the game, in a window or headless, optionally driven by
// JSON commands on standard input.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/Driver.hpp"
#include "app/LineInput.hpp"
#include "app/Options.hpp"
#include "app/WindowLoop.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Heap.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"
#include "platform/device/Settings.hpp"
#include "platform/prefs/DataDirLock.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/sdk/PlatformSdk.hpp"

namespace {

const bw::Setting<std::string> startScene("app", {.name = "startScene",
                                                  .about = "the scene to start in (as `--scene`)",
                                                  .valueNote = "the first of Splash, SignInPage, Menu, InGame there is"});

// The first scene that exists, in the order a player meets them.
std::string StartScene(const Options& o) {
  if (!o.scene.empty()) return o.scene;
  std::string configured = startScene.Get();
  if (!configured.empty()) return configured;
  for (const char* s : {"Splash", "SignInPage", "Menu", "InGame", "TestTrack"})
    if (bw::Engine::HasScene(s)) return s;
  return "";
}

int RunDriver(bw::Engine& engine) {
  Driver driver(engine);
  LineInput input(0, Driver::kMaxLineBytes);
  std::string line;
  while (!driver.quitRequested() && input.Next(line, -1)) {
    std::cout << driver.Handle(line) << std::endl;
    if (bw::Device::QuitRequested()) break;
  }
  return 0;
}

int RunHeadless(bw::Engine& engine) {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  const auto frame = std::chrono::microseconds(16667);
  while (!bw::Device::QuitRequested()) {
    engine.Frame(1.f / 60.f);
    next += frame;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts: the window's forty threads share two heap
  // arenas instead of taking one each (a few MB kept for work done once).
  bw::Heap::LimitArenas(2);
  Options opt = Options::Parse(argc, argv);
  if (!opt.error.empty()) {
    if (opt.error != "help") std::cerr << "brindlewisp: " << opt.error << "\n";
    std::cerr << Options::Usage();
    return opt.error == "help" ? 0 : 2;
  }
  if (opt.listSettings) {
    std::cout << bw::Settings::Listing();
    return 0;
  }
  // A settings file the game cannot take whole stops it, as a bad flag does:
  // a misspelled name would otherwise leave the built-in value in force unseen.
  std::string settingsError;
  if (!opt.settings.empty() && !bw::Config::LoadOverrides(opt.settings, &settingsError)) {
    std::cerr << "brindlewisp: " << settingsError << "\n";
    return 2;
  }
  // Before anything else starts: a second game on the same folder stops here.
  std::string lockWhy;
  const std::string dataDir = std::filesystem::path(bw::Prefs::DefaultPath(opt.dataDir)).parent_path().string();
  switch (bw::DataDirLock::Acquire(dataDir, lockWhy)) {
    case bw::DataDirLock::Result::Busy:
      std::cerr << "brindlewisp: " << lockWhy << "\n";
      return 3;
    case bw::DataDirLock::Result::Unavailable: bw::Log::Warning(lockWhy); break;
    case bw::DataDirLock::Result::Held: break;
  }
  if (opt.seed) bw::Random::Seed(*opt.seed);
  if (opt.window && !opt.screenshot.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a picture needs no screen; set before any thread starts

  // Joins the simulated SDKs' workers once the engine is gone, on every way out.
  struct SdkWorkers {
    ~SdkWorkers() { bw::PlatformSdk::Close(); }
  } sdkWorkers;
  bw::Engine engine;
  const std::string scene = StartScene(opt);
  auto loadStart = [&] {
    bw::Prefs::Open(bw::Prefs::DefaultPath(opt.dataDir));
    bw::PlatformSdk::Open(dataDir);
    if (!scene.empty() && engine.LoadSceneNow(scene)) return true;
    bw::Log::Error("no start scene; known scenes: " + std::to_string(bw::Engine::SceneNames().size()));
    return false;
  };
  // Opening a window (driver, context, shaders) takes longer than the scene,
  // so the scene (and the fonts) load on a worker meanwhile. Nothing in the window's opening
  // touches the engine or the preference store, and the worker is joined
  // before this thread does, so each has one owner at a time. Video starts
  // first: its start changes the process locale, which number parsing in the
  // scene load reads.
  bool loaded = false;
  std::unique_ptr<GameWindow> window;
  if (opt.window) {
    // The window, filled with the first screen's colour, shows first where
    // it can; the scene and the GL follow.
    const std::optional<bw::Color> background = bw::Engine::SceneBackground(scene);
    const bw::WindowSettings settings = GameWindowSettings(opt, background);
    bw::Window::StartVideo(&settings);
    ChooseRasteriserThreads(settings);
    std::thread loader([&] {
      loaded = loadStart();
      // The fonts, and the glyphs of the first screen's texts, for its first frame.
      if (loaded) bw::SceneRenderer::BakeGlyphs(engine, bw::FontAtlas::Default());
    });
    window = OpenGameWindow(settings);
    loader.join();
  } else {
    loaded = loadStart();
  }
  if (!loaded && !opt.drive) return 1;
  int rc = -1;
  if (window) {
    Driver driver(engine);
    rc = RunWindow(*window, engine, opt, opt.drive ? &driver : nullptr);
  } else if (opt.window) {
    bw::Log::Warning("no window could be opened; running headless");
  }
  window.reset();
  if (rc == -1) rc = opt.drive ? RunDriver(engine) : RunHeadless(engine);
  // A quit that leaves progress behind must not look like a clean end.
  if (!bw::Prefs::Close() && rc == 0) {
    std::cerr << "brindlewisp: progress was not saved: " << bw::Prefs::LastError() << "\n";
    rc = 4;
  }
  return rc;
}
