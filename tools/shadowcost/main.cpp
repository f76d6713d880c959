// shadowcost: plays a level's recorded ride in the real game scene at
// 1280x720 and, every EVERY frames, draws the frame with shadows and without:
// prints the share of the screen drawn with the shadow map (the planned
// rects), the share really in shadow (pixels that differ), and the draws.
//
//   shadowcost LEVEL [--every N] [--frames N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameManager.hpp"
#include "game/InputTrack.hpp"
#include "game/TrackPlayer.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "tools/fixtures/RecordedRideWindow.hpp"

// Steps the scene at a fixed 1/60 s and, on sampled frames, fills one render frame, draws it twice
// and compares the pixels read back. Sampling ends at the frame limit or as soon as the run
// crashes or finishes, and the means cover the samples taken so far.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: shadowcost LEVEL [--every N] [--frames N]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  int every = 60, frames = 60 * 30, shotAt = -1;
  std::string shotPath;
  // Options are read as flag and value pairs, so a lone last argument is ignored; --shot takes two
  // values and steps once more.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    // At least 1, since f % every would otherwise divide by zero.
    if (a == "--every") every = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--frames") frames = std::atoi(argv[i + 1]);
    else if (a == "--shot" && i + 2 < argc) shotAt = std::atoi(argv[i + 1]), shotPath = argv[i + 2], ++i;
  }
  RecordedRideWindow ride;
  if (!ride.Open("shadowcost", level)) return 1;
  InputTrack& track = ride.track;
  bw::Window* window = ride.window.get();
  bw::Renderer& renderer = ride.renderer;
  // Declared after ride so it is destroyed first: the track player in it points at ride.track.
  bw::Engine engine;
  TrackPlayer::Create(engine).track = &track;
  if (!engine.LoadSceneNow("InGame")) return 1;
  bw::SceneRenderer scene(renderer);
  bw::RenderFrame frame;
  const double screen = 1280.0 * 720.0;
  double sumRects = 0, sumShadow = 0;
  int shots = 0;
  for (int f = 1; f <= frames; ++f) {
    engine.Frame(1.f / 60.f);
    GameManager* gm = GameManager::instance.get();
    if (gm && (gm->runState.crash || gm->runState.finish)) break;
    // f starts at 1, so the defaults sample frames 60, 120 and so on to 1800, 30 at most.
    if (f % every) continue;
    scene.Fill(engine, frame, 1280, 720);
    std::vector<uint8_t> px[2];
    int w = 0, h = 0;
    renderer.Render(frame, 1280, 720);
    // Copied before the second render, so the numbers belong to the draw with shadows.
    const bw::RenderStats s = renderer.stats();
    window->ReadPixels(px[0], w, h);
    // Reached on sampled frames only, so the shot frame must be a multiple of every.
    if (shotAt == f) window->SaveScreenshot(shotPath);
    // Nothing else in the frame changes between the two draws.
    frame.light.shadows = false;
    renderer.Render(frame, 1280, 720);
    window->ReadPixels(px[1], w, h);
    size_t shadowed = 0, faint = 0;
    for (size_t k = 0; k + 3 < px[0].size(); k += 4) {
      // Largest difference over the first three of four bytes: 120,100,90 against 123,101,90 gives
      // 3, which counts as shadowed.
      int d = std::max({std::abs(px[0][k] - px[1][k]), std::abs(px[0][k + 1] - px[1][k + 1]), std::abs(px[0][k + 2] - px[1][k + 2])});
      shadowed += d > 2;
      faint += d > 0 && d <= 2;
    }
    std::printf("frame %5d  rects %5.1f %%  in shadow %4.1f %% (+%4.1f %% by 1-2)  shadowed draws %3d  casters %3d\n", f,
                100.0 * s.shadowPixels / screen, 100.0 * static_cast<double>(shadowed) / screen, 100.0 * static_cast<double>(faint) / screen, s.shadowedDraws,
                s.shadowCasters);
    // Summed as fractions: 230400 of 921600 pixels adds 0.25.
    sumRects += s.shadowPixels / screen;
    sumShadow += static_cast<double>(shadowed) / screen;
    ++shots;
  }
  if (shots)
    std::printf("level %d: %d frames, mean rects %.1f %%, mean in shadow %.1f %%\n", level, shots, 100.0 * sumRects / shots,
                100.0 * sumShadow / shots);
  return 0;
}
