#include "app/WindowLoop.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/ControlRouter.hpp"
#include "app/Driver.hpp"
#include "app/LineInput.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Setting.hpp"
#include "platform/input/SdlInput.hpp"
#include "platform/render/PictureCache.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/ScreenBackground.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/Tween.hpp"
#include "platform/ui/UiInput.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Taken during static initialisation, so "first frame drawn" counts the scene
// load and the window's creation, not only the loop.
const Clock::time_point kProcessStart = Clock::now();

int MsSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration<double, std::milli>(t - kProcessStart).count());
}
int MsSinceStart() { return MsSince(Clock::now()); }

const bw::Setting<int> frameRateCap(
    "app", {.name = "frameRateCap",
            .value = 60,
            .min = 0,
            .max = 1000,
            .about = "the most frames a second the window draws; 0: as many as the machine can"});

// Caps the loop at the frame-rate cap. A swap interval alone does not pace
// everywhere: Xvfb refuses one, the offscreen driver accepts one and returns
// at once, and an unpaced loop burns whole cores on a still screen. Where
// the swap did wait for the display, the display sets the pace instead.
class FramePacer {
 public:
  explicit FramePacer(int cap) : period_(cap > 0 ? std::chrono::microseconds(1'000'000 / cap) : Clock::duration{}) {}

  void Wait(bool swapWaited) {
    auto now = Clock::now();
    next_ += period_;
    if (swapWaited || next_ < now) next_ = now;  // behind: start afresh rather than hurry
    if (next_ > now) std::this_thread::sleep_until(next_);
  }

 private:
  Clock::duration period_;
  Clock::time_point next_ = Clock::now();
};

// This many pictures in a row, each up for fewer than kSlowScreenFrames
// frames (a ride, a page sliding), and the kept pictures are let go.
constexpr int kSlowScreenFrames = 6;
constexpr int kMovingFrames = 30;

// What became of the frames' pictures, for the driver.
struct PictureCounts {
  long made = 0;       // drawn by the renderer
  long reshown = 0;    // copied back from a kept picture
  long unchanged = 0;  // the picture on screen was still the one
  long changes = 0;    // frames whose picture differed from the one before
};

// Real touches and the mouse reach the UI as pointers.
void RouteTouches(bw::InputState& input, bw::UiInput& ui) {
  for (const bw::Touch& t : input.touches()) {
    int id = static_cast<int>(t.id);
    if (t.beganThisFrame) ui.PointerDown(id, t.position);
    if (t.phase == bw::TouchPhase::Moved) ui.PointerMove(id, t.position);
    if (t.phase == bw::TouchPhase::Ended || t.phase == bw::TouchPhase::Canceled) ui.PointerUp(id, t.position);
  }
}

}  // namespace

void ChooseRasteriserThreads(const bw::WindowSettings& ws) {
  // The player's (or Mesa's own) choice stands; hardware drivers ignore it.
  if (std::getenv("LP_NUM_THREADS")) return;
  const int cap = frameRateCap.Get();
  if (cap == 0) return;  // frames as fast as can be: every core draws
  // Mesa's software rasteriser spends about 1.7 times the work of one thread
  // when it spreads a frame over all cores (their hand-offs and shared
  // caches). At 60 frames a second of 1280x720 one thread keeps up, with a
  // quarter to spare on this class of machine, so each thread gets that
  // share of the pixels a second and no more threads run than that needs.
  double pixels = double(ws.width) * ws.height;
  int w = 0, h = 0;
  if (ws.fullscreen) bw::Window::DesktopSize(w, h);
  if (w > 0 && h > 0) pixels = double(w) * h;
  const double perThread = 1280.0 * 720.0 * 60.0;
  const int threads = std::max(1, static_cast<int>(std::ceil(pixels * cap / perThread - 1e-9)));
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

bw::WindowSettings GameWindowSettings(const Options& opt, std::optional<bw::Color> background) {
  bw::WindowSettings ws;
  ws.fullscreen = opt.fullscreen;
  ws.vsync = frameRateCap.Get() > 0;
  if (background) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    ws.background = std::array<uint8_t, 3>{byte(background->r), byte(background->g), byte(background->b)};
  }
  // Mesa's software renderer compiles with libLLVM; its code need not stay
  // resident between compiles (about 45 MB of the window's memory), nor the
  // compiler's part of the driver (about 2 MB; the driver was swrast_dri
  // before Mesa 23, libgallium since).
  if (!opt.keepCompilerPages) ws.releaseIdleCodeOf = {"libLLVM", "swrast_dri", "libgallium"};
  return ws;
}

std::unique_ptr<GameWindow> OpenGameWindow(const bw::WindowSettings& ws) {
  auto gw = std::make_unique<GameWindow>();
  gw->opening = Clock::now();
  gw->window = bw::Window::Open(ws);
  if (!gw->window || !gw->renderer.Init()) return nullptr;
  return gw;
}

int RunWindow(GameWindow& gw, bw::Engine& engine, const Options& opt, Driver* driver) {
  auto started = gw.opening;
  auto& window = gw.window;
  bw::Renderer& renderer = gw.renderer;
  bw::Device::SetDesktopOpener(true);
  bw::Device::SetScreenSize(window->pixelWidth(), window->pixelHeight());
  // Touches of the frame that follows a resize are hit-tested on the new layout.
  window->SetResizeHandler([](int w, int h) { bw::Device::SetScreenSize(w, h); });

  auto& router = engine.Service<ControlRouter>();
  // Game controllers and sensors open once the first picture is up: their
  // start (device discovery) need not delay it.
  bw::SdlInput sdlInput(router.input());
  bw::SceneRenderer scene(renderer);
  bw::RenderFrame frame;
  window->SetFocusHandler([&](bool focused) { engine.SetFocus(focused); });

  // The first screen's background colour goes up at once, as a clear; its
  // programs are built after it (a software rasteriser spends some 30 ms
  // compiling them) and the whole first frame follows.
  // Where the window appeared already filled with that colour, the clear
  // puts the same pixels into the GL's buffers.
  if (auto shown = window->backgroundShownAt())
    bw::Log::Info("first picture (the window's background) up after " + std::to_string(MsSince(*shown)) + " ms");
  scene.Fill(engine, frame, window->pixelWidth(), window->pixelHeight());
  if (bw::ClearToScreenBackground(frame, window->pixelWidth(), window->pixelHeight())) {
    window->SwapBuffers();
    if (!window->backgroundShownAt())
      bw::Log::Info("first picture (the screen's background) up after " + std::to_string(MsSinceStart()) + " ms");
  }
  if (!renderer.CanBuildPrograms()) {
    bw::Log::Warning("the GL cannot build the game's programs; running headless");
    return -1;
  }

  // A still screen (a menu, a page over a paused level) is drawn once, not
  // sixty times a second: the frame's key says whether the picture would
  // change. The window system's word that the picture was lost, and a
  // second without drawing, put it up again anyway. A screen that changes
  // only now and then (a beating button over a still menu) goes back and
  // forth between a few pictures: those that come back are kept and copied
  // back in rather than drawn again.
  uint64_t lastKey = 0, lastExposures = 0;
  bool haveKey = false, drawn = false;
  auto lastDrawn = Clock::now();
  bw::PictureCache kept;
  int framesShown = 0;   // frames the picture on screen has been up
  int movingFrames = 0;  // pictures put up in a row, each soon after the last
  PictureCounts counts;
  // A frame's picture in two steps: what it shows, worked out from the game
  // on the CPU (so it may run while the last picture is still being drawn),
  // then the drawing itself, or the copy of a kept picture.
  uint64_t pendingKey = 0;
  bool pending = false, pendingKept = false;
  int pendingW = 0, pendingH = 0;
  auto prepare = [&](bool force) {
    if (auto* tweens = engine.FindService<bw::Tween>()) tweens->Advance();
    int w = window->pixelWidth(), h = window->pixelHeight();
    scene.Fill(engine, frame, w, h);
    pendingKey = renderer.FrameKey(frame, w, h);
    pending = force || !haveKey || pendingKey != lastKey || window->exposures() != lastExposures ||
              Clock::now() - lastDrawn >= std::chrono::seconds(1);
    ++framesShown;
    if (haveKey && pendingKey != lastKey) ++counts.changes;
    if (!pending) {
      ++counts.unchanged;
      return;
    }
    pendingW = w, pendingH = h;
    pendingKept = kept.Has(pendingKey, w, h);
    if (!pendingKept) renderer.Prepare(frame, w, h);
  };
  auto render = [&] {
    drawn = pending;
    if (!pending) return;
    pending = false;
    if (pendingKept && kept.Show(pendingKey, pendingW, pendingH)) {
      ++counts.reshown;
    } else {
      if (pendingKept) renderer.Prepare(frame, pendingW, pendingH);
      renderer.DrawPrepared();
      ++counts.made;
      kept.Drawn(pendingKey, pendingW, pendingH);
    }
    movingFrames = framesShown >= kSlowScreenFrames ? 0 : movingFrames + 1;
    framesShown = 0;
    if (movingFrames == kMovingFrames) kept.Clear();  // riding, a page sliding: nothing comes back
    lastKey = pendingKey;
    haveKey = true;
    lastExposures = window->exposures();
    lastDrawn = Clock::now();
  };
  auto draw = [&](bool force) {
    prepare(force);
    render();
  };
  auto pollInput = [&] {
    router.input().BeginFrame();
    window->PollEvents(&sdlInput);
    RouteTouches(router.input(), engine.Service<bw::UiInput>());
    router.Apply();
  };

  long framesDrawn = 0;
  bool swapWaited = false;  // for a vertical blank: the display paces the loop
  auto present = [&] {
    swapWaited = false;
    if (!drawn) return;  // the last picture is still on screen
    drawn = false;
    auto before = Clock::now();
    window->SwapBuffers();
    swapWaited = window->vsyncActive() && Clock::now() - before >= std::chrono::milliseconds(4);
    if (framesDrawn++ == 0) {
      bw::Log::Info("first frame drawn after " + std::to_string(MsSinceStart()) + " ms");
      sdlInput.Open();
    }
  };
  // What the loop delivered, for measuring it from outside.
  auto reportRate = [&] {
    double s = std::chrono::duration<double>(Clock::now() - started).count();
    char line[96];
    std::snprintf(line, sizeof line, "drew %ld frames in %.1f s (%.1f per second)", framesDrawn, s,
                  s > 0 ? framesDrawn / s : 0.0);
    bw::Log::Info(line);
  };

  // One frame of the game at the pace of the clock: what a player sees.
  // The picture drawn at the end of a frame is shown after the next frame's
  // update, so the rasteriser's threads draw it while the game runs (and
  // while the pacer sleeps) instead of the game waiting for them.
  FramePacer pacer(frameRateCap.Get());
  FramePacer idlePacer(60);  // a driver's wait for its next command
  auto last = Clock::now();
  auto liveFrame = [&] {
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (dt > 0.1f) dt = 0.1f;  // a stall (breakpoint, drag) is not game time
    pollInput();
    engine.Frame(dt);
    prepare(false);
    present();
    render();
    if (framesDrawn == 0) present();  // the first picture goes up at once
  };

  if (driver) {
    LineInput input(0, Driver::kMaxLineBytes);
    // As fast as frames can be made, in the live loop's order: each picture
    // goes up after the next frame's update, which runs while the
    // rasteriser's threads draw it; the last one goes up before the answer.
    driver->stepper = [&](int frames) {
      for (int i = 0; i < frames && !window->quitRequested(); ++i) {
        pollInput();
        engine.Frame(1.f / 60.f);
        prepare(false);
        present();
        render();
      }
      present();
    };
    // What the window did with its frames' pictures since it opened.
    driver->Add("pictures", [&](const Driver::Json&) -> Driver::Json {
      return {{"ok", true}, {"made", counts.made}, {"reshown", counts.reshown}, {"unchanged", counts.unchanged},
              {"changes", counts.changes}, {"kept", kept.kept()}};
    });
    driver->Add("screenshot", [&](const Driver::Json& cmd) -> Driver::Json {
      const std::string file = Driver::Text(cmd, "file");
      draw(true);  // read back from a freshly drawn buffer
      bool ok = window->SaveScreenshot(file);
      present();
      if (!ok) return {{"ok", false}, {"error", "the screenshot could not be written"}};
      return {{"ok", true}, {"file", file}};
    });
    driver->Add("resize", [&](const Driver::Json& cmd) -> Driver::Json {
      const int w = static_cast<int>(Driver::Whole(cmd, "width", 64, 8192));
      const int h = static_cast<int>(Driver::Whole(cmd, "height", 64, 8192));
      window->SetSize(w, h);
      // A window system applies the size asynchronously; wait for it briefly.
      for (int i = 0; i < 100 && (window->pixelWidth() != w || window->pixelHeight() != h); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        window->PollEvents(&sdlInput);
      }
      draw(true);
      present();
      Driver::Json answer = {{"screen", {window->pixelWidth(), window->pixelHeight()}}};
      answer["ok"] = window->pixelWidth() == w && window->pixelHeight() == h;
      if (!answer["ok"]) answer["error"] = "the window system kept another size";
      return answer;
    });
    // Runs the game at the pace of the clock, as without a driver, for a
    // while: held buttons and keys stay held.
    driver->Add("play", [&](const Driver::Json& cmd) -> Driver::Json {
      const double seconds = Driver::Number(cmd, "seconds", 0, 3600);
      auto begin = Clock::now(), end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
      long frames = 0;
      last = begin;
      while (Clock::now() < end && !window->quitRequested() && !bw::Device::QuitRequested()) {
        liveFrame();
        ++frames;
        pacer.Wait(swapWaited);
      }
      present();  // the last picture of the run
      double took = std::chrono::duration<double>(Clock::now() - begin).count();
      return {{"ok", true}, {"frames", frames}, {"fps", took > 0 ? frames / took : 0.0}, {"time", engine.time()}};
    });
    draw(true);
    present();
    std::string line;
    while (!driver->quitRequested() && !window->quitRequested() && !bw::Device::QuitRequested()) {
      // Commands are taken between frames, so the window stays responsive while none come.
      if (input.Next(line, 0)) {
        std::cout << driver->Handle(line) << std::endl;
        continue;
      }
      if (input.ended()) break;
      window->PollEvents(&sdlInput);
      draw(false);
      present();
      idlePacer.Wait(swapWaited);
    }
    reportRate();
    return 0;
  }

  while (!window->quitRequested() && !bw::Device::QuitRequested()) {
    liveFrame();
    float elapsed = std::chrono::duration<float>(Clock::now() - started).count();
    if (!opt.screenshot.empty() && elapsed >= opt.after) {
      if (!drawn) draw(true);
      bool ok = window->SaveScreenshot(opt.screenshot);
      return ok ? 0 : 1;
    }
    pacer.Wait(swapWaited);
  }
  reportRate();
  return 0;
}
