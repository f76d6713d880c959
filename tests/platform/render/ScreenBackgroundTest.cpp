// The colour a UI screen is laid on, which the window clears to before its
// first programs are built: only what really covers the whole screen counts.
#include <gtest/gtest.h>

#include "platform/render/ScreenBackground.hpp"

namespace bw {
namespace {

// Every case lays navy over the whole screen, then a red quad altered in one respect. Navy still
// qualifies when red is rejected, so a wrong verdict shows up as the wrong colour, not as a
// missing one.
TEST(ScreenBackground, IsTheTopmostOpaquePlainQuadOverTheWholeScreen) {
  const Color navy = Color::FromBytes(18, 22, 34), red(1, 0, 0), horizon = Color::FromBytes(40, 40, 40);
  const Rect screen{0, 0, 1280, 720};
  struct Case {
    const char* name;
    void (*tweak)(UiDraw&);  // applied to a red full-screen quad drawn over the navy one
    bool redWins;
  };
  // The limits are tight: a width of 1279 leaves one column of the 1280 uncovered, and that alone
  // hands the result to navy.
  const Case cases[] = {
      {"a plain quad over the whole screen", [](UiDraw&) {}, true},
      {"larger than the screen", [](UiDraw& d) { d.rect = {-10, -10, 1400, 800}; }, true},
      {"short of the right edge", [](UiDraw& d) { d.rect.w = 1279; }, false},
      {"translucent", [](UiDraw& d) { d.color.a = 0.5f; }, false},
      {"a picture", [](UiDraw& d) { d.texture = 7; }, false},
      {"rounded corners", [](UiDraw& d) { d.cornerRadius = 4; }, false},
      {"a soft edge", [](UiDraw& d) { d.softness = 2; }, false},
      {"shaded", [](UiDraw& d) { d.shade = 0.2f; }, false},
      {"partly filled", [](UiDraw& d) { d.fill = FillMethod::Horizontal; }, false},
      {"a text", [](UiDraw& d) { d.kind = UiKind::Text; }, false},
      {"sorted below", [](UiDraw& d) { d.sortOrder = -1; }, false},
  };
  for (const Case& c : cases) {
    RenderFrame f;
    f.drawWorld = false;
    // Differs from both quads, so falling through to the clear colour fails every case.
    f.sky.horizon = horizon;
    f.AddQuad(screen, navy);
    // AddQuad returns a reference to the stored quad, so the tweak edits the frame itself.
    c.tweak(f.AddQuad(screen, red));
    std::optional<Color> bg = ScreenBackground(f, 1280, 720);
    // Must stop the test here, as the lines below dereference the optional.
    ASSERT_TRUE(bg.has_value()) << c.name;
    const Color want = c.redWins ? red : navy;
    EXPECT_NEAR(bg->r, want.r, 1e-6) << c.name;
    EXPECT_NEAR(bg->g, want.g, 1e-6) << c.name;
    EXPECT_NEAR(bg->b, want.b, 1e-6) << c.name;
  }

  RenderFrame bare;
  bare.drawWorld = false;
  bare.sky.horizon = horizon;
  bare.AddQuad({100, 100, 50, 50}, red);
  ASSERT_TRUE(ScreenBackground(bare, 1280, 720).has_value());
  EXPECT_NEAR(ScreenBackground(bare, 1280, 720)->r, horizon.r, 1e-6) << "nothing covers it: the renderer's clear";

  // drawWorld keeps its default here; even an opaque red quad over the whole screen then yields no
  // colour.
  RenderFrame world;
  world.AddQuad(screen, red);
  EXPECT_FALSE(ScreenBackground(world, 1280, 720).has_value()) << "the world has no plain form";
}

}  // namespace
}  // namespace bw
