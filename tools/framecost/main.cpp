// framecost: draws a still frame of the first level a number of times, for
// counting what a frame costs the software rasteriser. Timings on a shared
// machine wander; instruction counts do not, so scripts/frame-instructions.sh
// runs this under callgrind and counts only DrawFrames (set LP_NUM_THREADS=0
// so the rasteriser works in this thread).
//
//   framecost [--help-page] [--gl-shadows] [--part draw|no-shadows|no-ui|ui-only|ui-texts|ui-quads|ui-none|moving] [--frames N]
// (--gl-shadows: the light's depth map drawn by GL even on a software rasteriser)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/fixtures/LevelOnScreen.hpp"

namespace {

enum class Part { Draw, NoShadows, NoUi, UiOnly, UiTexts, UiQuads, UiNone, Moving };

// Kept out of line under a fixed name: the only frames callgrind counts.
[[gnu::noinline]] void DrawFrames(bw::LevelOnScreen& level, Part part, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (part == Part::Moving) {
      level.engine->Frame(1.f / 60.f);
      level.scene->Fill(*level.engine, level.frame, 1280, 720);
    }
    level.renderer.Render(level.frame, 1280, 720);
    level.renderer.Finish();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false, glShadows = false;
  Part part = Part::Draw;
  int frames = 10;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help-page") {
      help = true;
    } else if (a == "--gl-shadows") {
      glShadows = true;
    } else if (a == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--part" && i + 1 < argc) {
      std::string p = argv[++i];
      if (p == "draw") part = Part::Draw;
      else if (p == "no-shadows") part = Part::NoShadows;
      else if (p == "no-ui") part = Part::NoUi;
      else if (p == "ui-only") part = Part::UiOnly;
      else if (p == "ui-texts") part = Part::UiTexts;
      else if (p == "ui-quads") part = Part::UiQuads;
      else if (p == "ui-none") part = Part::UiNone;
      else if (p == "moving") part = Part::Moving;
      else { std::fprintf(stderr, "framecost: unknown part %s\n", p.c_str()); return 2; }
    } else {
      std::fprintf(stderr, "usage: framecost [--help-page] [--gl-shadows] [--part draw|no-shadows|no-ui|ui-only|ui-texts|ui-quads|ui-none|moving] [--frames N]\n");
      return 2;
    }
  }
  bw::LevelOnScreen level;
  std::string why = level.Open(help, glShadows ? bw::ShadowDrawing::Gpu : bw::ShadowDrawing::Automatic);
  if (!why.empty()) {
    std::fprintf(stderr, "framecost: %s\n", why.c_str());
    return 1;
  }
  bw::RenderFrame& f = level.frame;
  if (part == Part::NoShadows) f.light.shadows = false;
  if (part == Part::NoUi) f.ui.clear();
  if (part == Part::UiOnly || part == Part::UiTexts || part == Part::UiQuads || part == Part::UiNone) f.drawWorld = false;
  if (part == Part::UiTexts) bw::KeepUiPieces(f, bw::UiPieces::Texts);
  if (part == Part::UiQuads) bw::KeepUiPieces(f, bw::UiPieces::Quads);
  if (part == Part::UiNone) bw::KeepUiPieces(f, bw::UiPieces::None);
  for (int i = 0; i < 2; ++i) {  // programs built and first drawn outside the count
    level.renderer.Render(f, 1280, 720);
    level.renderer.Finish();
  }
  auto t0 = std::chrono::steady_clock::now();
  DrawFrames(level, part, frames);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
  const bw::RenderStats& s = level.renderer.stats();
  std::printf("frames %d, %.2f ms each (wall), %d draw calls, %d meshes, %d shadowed, shadow rects %.0f%% of the screen, "
              "%d hidden, %.0f%% of the screen cut behind boxes\n",
              frames, ms, s.drawCalls, s.meshesDrawn, s.shadowedDraws, 100.0 * s.shadowPixels / (1280.0 * 720.0),
              s.meshesHidden, 100.0 * s.cutPixels / (1280.0 * 720.0));
  return 0;
}
