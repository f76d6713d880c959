// Opens the game window and draws the test scene.
//   render_demo [--out shot.png] [--frames N] [--size WxH] [--offscreen] [--msaa N] [--engine]
// --engine draws a scene of engine objects through the scene walk instead.
// With --out it renders N frames (default 3), saves the last one and exits;
// otherwise it runs until the window closes, printing frames per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/device/Log.hpp"
#include "platform/input/SdlInput.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "tools/fixtures/DemoScene.hpp"
#include "tools/render_demo/EngineScene.hpp"

// Reads the options, opens the window and renderer, then loops: poll input, build a frame, render
// it, save it if asked, swap. The frame comes either from DemoScene, as a function of time, or
// from the engine, which is stepped and then walked by SceneRenderer. Both advance by a fixed 1/60
// s per frame, whatever the real speed, so a given frame number shows the same moment in each run.
int main(int argc, char** argv) {
  std::string out;
  int frames = -1;
  bool useEngine = false;
  bw::WindowSettings ws;
  ws.title = "Brindlewisp render demo";
  // Parsing has to finish before the window opens, because --offscreen works through an
  // environment variable that SDL reads when its video starts. An option lacking its value falls
  // through to the usage message.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &ws.width, &ws.height);
    else if (a == "--msaa" && i + 1 < argc) ws.msaaSamples = std::atoi(argv[++i]);
    else if (a == "--offscreen") setenv("SDL_VIDEODRIVER", "offscreen", 1);
    else if (a == "--engine") useEngine = true;
    else {
      std::fprintf(stderr, "usage: render_demo [--out file.png] [--frames N] [--size WxH] [--offscreen] [--msaa N] [--engine]\n");
      return 2;
    }
  }
  // Without --out, frames stays at -1, which the loop takes as no limit.
  if (!out.empty() && frames < 0) frames = 3;
  // Started before the window opens, so the first-frame time includes creating the window, the
  // renderer and the scene.
  auto start = std::chrono::steady_clock::now();
  auto window = bw::Window::Open(ws);
  if (!window) return 1;
  bw::Renderer renderer;
  if (!renderer.Init()) return 1;
  bw::demo::DemoScene scene;
  scene.Create(renderer);
  bw::InputState input;
  bw::SdlInput sdlInput(input);
  sdlInput.Open();
  bw::RenderFrame frame;
  bw::Engine engine;
  bw::SceneRenderer sceneRenderer(renderer);
  if (useEngine) bw::demo::BuildEngineScene(engine);

  int n = 0;
  auto last = std::chrono::steady_clock::now();
  int fpsFrames = 0;
  while (!window->quitRequested() && (frames < 0 || n < frames)) {
    input.BeginFrame();
    window->PollEvents(&sdlInput);
    if (input.WasPressed(bw::Control::Pause)) window->RequestQuit();
    float t = static_cast<float>(n) / 60.f;
    if (useEngine) {
      engine.Frame(1.f / 60.f);
      sceneRenderer.Fill(engine, frame, window->pixelWidth(), window->pixelHeight());
    } else {
      // A run with a set frame count shows GO as pressed without anyone holding the control;
      // otherwise the button follows the input.
      scene.Fill(frame, t, window->pixelWidth(), window->pixelHeight(),
                 frames >= 0 || input.IsHeld(bw::Control::Accelerate));
    }
    renderer.Render(frame, window->pixelWidth(), window->pixelHeight());
    if (n == 0) {
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::printf("first frame drawn after %.1f ms; %d draw calls, %d UI batches\n", ms, renderer.stats().drawCalls,
                  renderer.stats().uiBatches);
    }
    // The picture is taken before the swap, since the back buffer's contents are undefined
    // afterwards.
    if (!out.empty() && n == frames - 1 && !window->SaveScreenshot(out)) return 1;
    window->SwapBuffers();
    ++n;
    ++fpsFrames;
    auto now = std::chrono::steady_clock::now();
    double sec = std::chrono::duration<double>(now - last).count();
    // Averages over at least 2 s, then starts a new count: 120 frames in 2.0 s print 60.0.
    if (sec >= 2.0) {
      std::printf("%.1f fps\n", fpsFrames / sec);
      std::fflush(stdout);
      fpsFrames = 0;
      last = now;
    }
  }
  if (!out.empty()) std::printf("saved %s\n", out.c_str());
  return 0;
}
