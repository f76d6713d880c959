#include "app/WindowLoop.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/ControlRouter.hpp"
#include "app/Driver.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/input/SdlInput.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/Tween.hpp"
#include "platform/ui/UiInput.hpp"

namespace {

// Standard input is read on its own thread so the window stays responsive
// between driver commands.
class LineReader {
 public:
  LineReader() {
    thread_ = std::thread([this] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(std::move(line));
      }
      closed_ = true;
    });
    thread_.detach();
  }
  bool Next(std::string& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lines_.empty()) return false;
    out = std::move(lines_.front());
    lines_.pop_front();
    return true;
  }
  bool closed() const { return closed_; }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::deque<std::string> lines_;
  std::atomic<bool> closed_{false};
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

int RunWindow(bw::Engine& engine, const Options& opt, Driver* driver) {
  auto started = std::chrono::steady_clock::now();
  if (!opt.screenshot.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a picture needs no screen
  bw::WindowSettings ws;
  ws.fullscreen = opt.fullscreen;
  auto window = bw::Window::Open(ws);
  if (!window) return -1;
  bw::Renderer renderer;
  if (!renderer.Init()) return -1;
  bw::Device::SetDesktopOpener(true);
  bw::Device::SetScreenSize(window->pixelWidth(), window->pixelHeight());

  auto& router = engine.Service<ControlRouter>();
  bw::SdlInput sdlInput(router.input());
  sdlInput.Open();
  bw::SceneRenderer scene(renderer);
  bw::RenderFrame frame;
  window->SetFocusHandler([&](bool focused) { engine.SetFocus(focused); });
  Motorcycle_Controller::accelerationSource = [&router] { return router.input().accelerometer(); };

  auto draw = [&] {
    if (auto* tweens = engine.FindService<bw::Tween>()) tweens->Advance();
    scene.Fill(engine, frame, window->pixelWidth(), window->pixelHeight());
    renderer.Render(frame, window->pixelWidth(), window->pixelHeight());
  };
  auto pollInput = [&] {
    router.input().BeginFrame();
    window->PollEvents(&sdlInput);
    RouteTouches(router.input(), engine.Service<bw::UiInput>());
    router.Apply();
  };

  bool firstDrawn = false;
  auto present = [&] {
    window->SwapBuffers();
    if (!firstDrawn) {
      firstDrawn = true;
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      bw::Log::Info("first frame drawn after " + std::to_string(static_cast<int>(ms)) + " ms");
    }
  };

  if (driver) {
    LineReader reader;
    driver->stepper = [&](int frames) {
      for (int i = 0; i < frames && !window->quitRequested(); ++i) {
        pollInput();
        engine.Frame(1.f / 60.f);
        draw();
        present();
      }
    };
    driver->Add("screenshot", [&](const Driver::Json& cmd) -> Driver::Json {
      if (!cmd.contains("file")) return {{"ok", false}, {"error", "screenshot needs \"file\""}};
      draw();
      bool ok = window->SaveScreenshot(cmd["file"].get<std::string>());
      present();
      if (!ok) return {{"ok", false}, {"error", "the screenshot could not be written"}};
      return {{"ok", true}, {"file", cmd["file"]}};
    });
    draw();
    present();
    std::string line;
    while (!driver->quitRequested() && !window->quitRequested() && !bw::Device::QuitRequested()) {
      if (reader.Next(line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << driver->Handle(line) << std::endl;
        continue;
      }
      if (reader.closed()) break;
      window->PollEvents(&sdlInput);
      draw();
      present();
      if (!window->vsyncActive()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return 0;
  }

  auto last = std::chrono::steady_clock::now();
  while (!window->quitRequested() && !bw::Device::QuitRequested()) {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (dt > 0.1f) dt = 0.1f;  // a stall (breakpoint, drag) is not game time
    pollInput();
    engine.Frame(dt);
    draw();
    float elapsed = std::chrono::duration<float>(now - started).count();
    if (!opt.screenshot.empty() && elapsed >= opt.after) {
      bool ok = window->SaveScreenshot(opt.screenshot);
      return ok ? 0 : 1;
    }
    present();
    if (!window->vsyncActive()) {
      auto frameEnd = now + std::chrono::microseconds(16667);
      std::this_thread::sleep_until(frameEnd);
    }
  }
  return 0;
}
