// Text layout and UI batching on the CPU (no window needed).
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.hpp"
#include "platform/render/UiBatcher.hpp"

namespace bw {
namespace {

Rect Bounds(const std::vector<GlyphQuad>& g) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const GlyphQuad& q : g) {
    x0 = std::min(x0, q.x0);
    y0 = std::min(y0, q.y0);
    x1 = std::max(x1, q.x1);
    y1 = std::max(y1, q.y1);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(FontAtlas, MeasuresAndWrapsText) {
  FontAtlas& f = FontAtlas::Default();
  ASSERT_TRUE(f.loaded());
  Vec2 small = f.Measure("LEVEL COMPLETE", 20, false);
  Vec2 big = f.Measure("LEVEL COMPLETE", 40, false);
  EXPECT_GT(small.x, 100.f);
  EXPECT_NEAR(big.x / small.x, 2.f, 0.1f);
  EXPECT_GT(f.Measure("LEVEL COMPLETE", 20, true).x, small.x) << "bold is wider";
  float line = f.LineHeight(20, false);
  EXPECT_NEAR(small.y, line, 0.01f);
  EXPECT_NEAR(f.Measure("two\nlines", 20, false).y, 2 * line, 0.01f);
  // Wrapping at spaces: each line fits, the words are all there.
  Vec2 wrapped = f.Measure("tap to start the next level", 20, false, 120);
  EXPECT_LE(wrapped.x, 120.f);
  EXPECT_GE(wrapped.y, 2 * line);
  // A single word longer than the width is not broken (and not lost).
  EXPECT_GT(f.Measure("Supercalifragilistic", 20, false, 50).x, 50.f);
  // Broken UTF-8 does not crash and measures something.
  EXPECT_GT(f.Measure("ok\xff\xc3", 20, false).x, 0.f);
}

// The atlas costs the rows its bakes fill, not all of its 2048 x 2048:
// glyphs land where their quads say, the rest reads as empty and was
// never written, and the solid block for untextured UI is there.
TEST(FontAtlas, HoldsOnlyTheRowsItsGlyphsFill) {
  FontAtlas f;
  ASSERT_TRUE(f.Load(FontAtlas::kRegularPath, FontAtlas::kBoldPath));
  std::vector<GlyphQuad> g;
  f.Layout("Riding", {0, 0, 400, 100}, 24, false, TextAlign::UpperLeft, false, g);
  f.Layout("PAUSED", {0, 0, 400, 100}, 48, true, TextAlign::UpperLeft, false, g);
  ASSERT_EQ(g.size(), 12u);
  const uint8_t* px = f.pixels();
  ASSERT_NE(px, nullptr);
  // Resident pages of the atlas, asked before anything reads it (a read of a
  // page never written maps the shared zero page, which counts as resident).
  const size_t full = static_cast<size_t>(FontAtlas::kAtlasSize) * FontAtlas::kAtlasSize;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = reinterpret_cast<uintptr_t>(px) / page * page;
  const size_t span = reinterpret_cast<uintptr_t>(px) + full - first;
  std::vector<unsigned char> in((span + page - 1) / page);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(first), span, in.data()), 0);
  const size_t written = static_cast<size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; })) * page;
  EXPECT_LT(written, full / 4) << written / 1024 << " kB of " << full / 1024 << " kB written";

  auto at = [&](float s, float t) {
    int x = std::clamp(static_cast<int>(s * FontAtlas::kAtlasSize), 0, FontAtlas::kAtlasSize - 1);
    int y = std::clamp(static_cast<int>(t * FontAtlas::kAtlasSize), 0, FontAtlas::kAtlasSize - 1);
    return px[static_cast<size_t>(y) * FontAtlas::kAtlasSize + x];
  };
  for (const GlyphQuad& q : g) {
    int covered = 0;
    for (float s = q.s0; s < q.s1; s += 0.5f / FontAtlas::kAtlasSize)
      for (float t = q.t0; t < q.t1; t += 0.5f / FontAtlas::kAtlasSize) covered += at(s, t) > 128;
    EXPECT_GT(covered, 0) << "a glyph's rect holds its coverage";
  }
  Vec2 solid = FontAtlas::SolidUv();
  EXPECT_EQ(at(solid.x, solid.y), 255);
  // Above the solid block and right of every glyph: nothing.
  const int y = FontAtlas::kAtlasSize - FontAtlas::kReservedRows - 1;
  EXPECT_TRUE(std::all_of(px + static_cast<size_t>(y) * FontAtlas::kAtlasSize,
                          px + static_cast<size_t>(y + 1) * FontAtlas::kAtlasSize, [](uint8_t v) { return v == 0; }));
}

TEST(FontAtlas, AlignsTextInsideItsRect) {
  FontAtlas& f = FontAtlas::Default();
  const Rect r{100, 50, 400, 80};
  struct Case {
    TextAlign align;
    float wantX;  // where the glyphs' box should sit: 0 left, 0.5 centre, 1 right
    float wantY;
  };
  const Case cases[] = {{TextAlign::UpperLeft, 0, 0},    {TextAlign::MiddleCenter, 0.5f, 0.5f},
                        {TextAlign::LowerRight, 1, 1},   {TextAlign::MiddleLeft, 0, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    std::vector<GlyphQuad> g;
    f.Layout("Hello", r, 24, false, c.align, false, g);
    ASSERT_EQ(g.size(), 5u);
    Rect b = Bounds(g);
    EXPECT_GE(b.x, r.x - 2);
    EXPECT_LE(b.x + b.w, r.x + r.w + 2);
    EXPECT_GE(b.y, r.y);
    EXPECT_LE(b.y + b.h, r.y + r.h);
    float slackX = r.w - b.w, slackY = r.h - f.LineHeight(24, false);
    EXPECT_NEAR(b.x - r.x, slackX * c.wantX, 4.f);
    EXPECT_NEAR(b.y - r.y, slackY * c.wantY, 12.f);  // glyph box vs line box
  }
}

UiDraw Quad(Rect r, int sort, TextureId tex = 0) {
  UiDraw d;
  d.rect = r;
  d.sortOrder = sort;
  d.texture = tex;
  return d;
}

TEST(UiBatcher, DrawsBySortOrderInFewBatches) {
  UiBatcher b;
  std::vector<UiDraw> items;
  items.push_back(Quad({0, 0, 10, 10}, 5));
  items.push_back(Quad({20, 0, 10, 10}, 1));
  UiDraw text;
  text.kind = UiKind::Text;
  text.rect = {0, 0, 200, 40};
  text.text = "GO";
  text.sortOrder = 1;
  items.push_back(text);
  items.push_back(Quad({40, 0, 10, 10}, 1));
  b.Build(items, FontAtlas::Default());
  // Plain quads need no texture and text does; the plain quads after the
  // text touch none of its glyphs, so they join the plain batch before it.
  ASSERT_EQ(b.batches().size(), 2u);
  EXPECT_EQ(b.batches()[0].shader, UiShader::Solid);
  EXPECT_EQ(b.batches()[0].indexCount, 18u);
  EXPECT_EQ(b.batches()[1].shader, UiShader::Glyph);
  ASSERT_EQ(b.vertices().size(), 4u * 5);
  EXPECT_EQ(b.vertices()[0].x, 20.f) << "sort 1 before sort 5";
  EXPECT_EQ(b.vertices()[12].x, 40.f) << "same sort keeps the given order (after the text)";
  EXPECT_EQ(b.vertices()[16].x, 0.f) << "sort 5 last";
  auto firstVertexOf = [&](size_t batch, size_t piece) {
    return b.vertices()[b.indices()[b.batches()[batch].firstIndex + 6 * piece]];
  };
  EXPECT_EQ(firstVertexOf(0, 1).x, 40.f) << "within a batch the order is kept";
  EXPECT_EQ(firstVertexOf(0, 2).x, 0.f);

  // A picture splits nothing it does not overlap; a quad over the text is
  // drawn after it, and so is one over that quad; invisible items draw nothing.
  items.push_back(Quad({60, 0, 10, 10}, 2, 7));
  items.push_back(Quad({80, 0, 10, 10}, 3));
  UiDraw hidden = Quad({0, 0, 10, 10}, 2);
  hidden.color.a = 0;
  items.push_back(hidden);
  items.push_back(Quad({85, 15, 20, 10}, 6));  // over the text's glyphs only
  items.push_back(Quad({0, 18, 300, 4}, 7, 7));  // a picture over that quad
  b.Build(items, FontAtlas::Default());
  ASSERT_EQ(b.batches().size(), 5u);
  EXPECT_EQ(b.batches()[0].indexCount, 24u) << "sorts 1, 3 and 5 in one batch";
  EXPECT_EQ(b.batches()[2].texture, 7u);
  EXPECT_EQ(b.batches()[2].shader, UiShader::Picture);
  EXPECT_EQ(b.batches()[2].indexCount, 6u);
  EXPECT_EQ(b.batches()[3].shader, UiShader::Solid) << "the quad over the text comes after it";
  EXPECT_EQ(b.batches()[4].shader, UiShader::Picture) << "the picture over that quad comes after it";
  EXPECT_EQ(b.indices().size(), 6u * 7 + b.batches()[1].indexCount);
}

// Black pieces (the riding bar, the shade under the track strip) draw with
// the blend that leaves their colour out: all of their pieces and nothing
// else, and without cutting (the reference picture) none.
TEST(UiBatcher, BlackPiecesBlendWithoutTheirColour) {
  UiDraw bar = Quad({0, 0, 1280, 80}, 0);
  bar.color = Color(0, 0, 0, 0.35f);
  UiDraw panel = Quad({410, 650, 460, 52}, 0);  // rounded: plain and edge pieces
  panel.color = Color(0, 0, 0, 0.3f);
  panel.cornerRadius = 6;
  UiDraw column = Quad({420.5f, 690, 5.3f, 12}, 1);
  column.color = Color(0.93f, 0.9f, 0.8f, 0.85f);
  UiDraw nearly = Quad({0, 100, 10, 10}, 0);
  nearly.color = Color(0, 0, 1.f / 255, 0.5f);  // a byte of blue is a colour
  UiDraw caption;
  caption.kind = UiKind::Text;
  caption.rect = {0, 0, 300, 80};
  caption.text = "Score";
  caption.color = Color(0, 0, 0, 1);
  caption.sortOrder = 1;
  const std::vector<UiDraw> items = {bar, panel, column, nearly, caption};
  for (bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "cut" : "reference");
    UiBatcher b;
    b.SetCutting(cut);
    b.Build(items, FontAtlas::Default(), 1280, 720);
    std::vector<int> dark(3, 0);  // pieces darkened per program: plain, edge, glyph
    for (const UiBatch& batch : b.batches())
      for (uint32_t k = batch.firstIndex; k < batch.firstIndex + batch.indexCount; k += 6) {
        const UiVertex& v = b.vertices()[b.indices()[k]];
        EXPECT_EQ(batch.darken, cut && v.r == 0 && v.g == 0 && v.b == 0) << "piece at " << v.x << "," << v.y;
        if (batch.darken)
          ++dark[batch.shader == UiShader::Solid ? 0 : batch.shader == UiShader::Edge ? 1 : 2];
      }
    const std::vector<int> want = cut ? std::vector<int>{4, 4, 5} : std::vector<int>{0, 0, 0};
    EXPECT_EQ(dark, want);
  }
}

// Texts laid out in an earlier frame are reused; whatever changes the
// layout lays it out again: the vertices are those a new batcher builds.
TEST(UiBatcher, TextsKeptFromTheLastFrameDrawAsIfLaidOutAgain) {
  auto textItem = [](std::string_view s, Rect r, float size = 24, bool bold = false,
                     TextAlign align = TextAlign::MiddleCenter) {
    UiDraw d;
    d.kind = UiKind::Text;
    d.text = s;
    d.rect = r;
    d.fontSize = size;
    d.bold = bold;
    d.align = align;
    return d;
  };
  struct Frame {
    const char* what;
    std::vector<UiDraw> items;
  };
  const Rect r{10, 10, 300, 60};
  const std::string clock1 = "0:04.00", clock2 = "0:04.02";
  const Frame frames[] = {
      {"first", {textItem("Score: 0", r), textItem(clock1, {400, 10, 200, 60})}},
      {"the same", {textItem("Score: 0", r), textItem(clock1, {400, 10, 200, 60})}},
      {"the clock ticks", {textItem("Score: 0", r), textItem(clock2, {400, 10, 200, 60})}},
      {"moved", {textItem("Score: 0", {12, 10, 300, 60}), textItem(clock2, {400, 10, 200, 60})}},
      {"bigger", {textItem("Score: 0", r, 30), textItem(clock2, {400, 10, 200, 60})}},
      {"bold", {textItem("Score: 0", r, 30, true), textItem(clock2, {400, 10, 200, 60})}},
      {"aligned left", {textItem("Score: 0", r, 30, true, TextAlign::MiddleLeft), textItem(clock2, {400, 10, 200, 60})}},
      {"a text fewer", {textItem(clock2, {400, 10, 200, 60})}},
      {"new glyphs", {textItem("Qq Zz \u00e9", r, 37), textItem("Score: 0", r)}},
  };
  UiBatcher kept;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    kept.Build(f.items, FontAtlas::Default());
    UiBatcher fresh;
    fresh.Build(f.items, FontAtlas::Default());
    ASSERT_EQ(kept.vertices().size(), fresh.vertices().size());
    ASSERT_GT(fresh.vertices().size(), 0u);
    for (size_t i = 0; i < fresh.vertices().size(); ++i) {
      const UiVertex &a = kept.vertices()[i], &b = fresh.vertices()[i];
      ASSERT_TRUE(a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v) << "vertex " << i;
    }
  }
}

// Each piece of a quad goes to the cheapest program that draws it exactly,
// and the pieces cover the quad (plus its soft edge) without overlap.
TEST(UiBatcher, QuadsAreCutIntoPiecesForTheCheapestPrograms) {
  struct Case {
    const char* what;
    Rect rect;
    float radius, softness;
    TextureId texture;
    FillMethod fill;
    std::vector<UiShader> want;  // by piece, in emitted order
  };
  using S = UiShader;
  const Case cases[] = {
      {"square whole-pixel quad", {10, 10, 200, 100}, 0, 0, 0, FillMethod::None, {S::Solid}},
      {"square picture", {10, 10, 200, 100}, 0, 0, 3, FillMethod::None, {S::Picture}},
      {"rounded panel: only its corners take the edge test", {10, 10, 200, 100}, 18, 0, 0, FillMethod::None,
       {S::Solid, S::Solid, S::Solid, S::Edge, S::Edge, S::Edge, S::Edge}},
      {"rounded picture", {10, 10, 200, 100}, 18, 0, 3, FillMethod::None,
       {S::Picture, S::Picture, S::Picture, S::PictureEdge, S::PictureEdge, S::PictureEdge, S::PictureEdge}},
      {"soft panel: the band all round", {10, 10, 200, 100}, 18, 4, 0, FillMethod::None,
       {S::Solid, S::Edge, S::Edge, S::Edge, S::Edge}},
      {"small rounded button: no inside worth cutting", {10, 10, 30, 30}, 12, 0, 0, FillMethod::None, {S::Edge}},
      {"half-pixel edges need the edge test", {10.5f, 10, 200, 100}, 0, 0, 0, FillMethod::None,
       {S::Solid, S::Edge, S::Edge, S::Edge, S::Edge}},
      {"radial fill", {10, 10, 100, 100}, 50, 0, 0, FillMethod::Radial360, {S::Radial}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiDraw d = Quad(c.rect, 0, c.texture);
    d.cornerRadius = c.radius;
    d.softness = c.softness;
    d.fill = c.fill;
    d.fillAmount = 0.6f;
    UiBatcher b;
    b.Build({d}, FontAtlas::Default());
    std::vector<UiShader> got;
    float area = 0;
    for (const UiBatch& batch : b.batches())
      for (uint32_t k = 0; k < batch.indexCount; k += 6) {
        got.push_back(batch.shader);
        const UiVertex& v0 = b.vertices()[b.indices()[batch.firstIndex + k]];
        const UiVertex& v2 = b.vertices()[b.indices()[batch.firstIndex + k + 2]];
        area += (v2.x - v0.x) * (v2.y - v0.y);
      }
    EXPECT_EQ(got, c.want);
    EXPECT_FLOAT_EQ(area, (c.rect.w + 2 * c.softness) * (c.rect.h + 2 * c.softness)) << "the pieces tile the quad";
    for (const UiBatch& batch : b.batches())
      EXPECT_EQ(UsesTexture(batch.shader), c.texture != 0) << "only pictures read a texture";
  }
}

TEST(UiBatcher, LinearFillsCutTheQuad) {
  struct Case {
    FillMethod fill;
    bool fromEnd;
    Rect want;
  };
  const Rect r{100, 100, 200, 50};
  const Case cases[] = {
      {FillMethod::Horizontal, false, {100, 100, 50, 50}},
      {FillMethod::Horizontal, true, {250, 100, 50, 50}},
      {FillMethod::Vertical, false, {100, 137.5f, 200, 12.5f}},
      {FillMethod::Vertical, true, {100, 100, 200, 12.5f}},
      {FillMethod::Radial360, false, r},  // radial cuts in the shader
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fill));
    UiBatcher b;
    UiDraw d = Quad(r, 0);
    d.fill = c.fill;
    d.fillAmount = 0.25f;
    d.fillFromEnd = c.fromEnd;
    b.Build({d}, FontAtlas::Default());
    ASSERT_EQ(b.vertices().size(), 4u);
    const UiVertex& tl = b.vertices()[0];
    const UiVertex& br = b.vertices()[2];
    EXPECT_FLOAT_EQ(tl.x, c.want.x);
    EXPECT_FLOAT_EQ(tl.y, c.want.y);
    EXPECT_FLOAT_EQ(br.x - tl.x, c.want.w);
    EXPECT_FLOAT_EQ(br.y - tl.y, c.want.h);
    EXPECT_FLOAT_EQ(tl.halfW, 100.f) << "the outline keeps the whole rect";
  }
  UiBatcher b;
  UiDraw empty = Quad(r, 0);
  empty.fill = FillMethod::Horizontal;
  empty.fillAmount = 0;
  b.Build({empty}, FontAtlas::Default());
  EXPECT_TRUE(b.vertices().empty());
}

// Pages parked off the screen draw nothing; anything that can still reach
// it (a soft edge, text overflowing its rect) is kept. Nor is anything drawn
// whose alpha rounds to nothing (a group faded out), yet the faintest that
// shows is.
TEST(UiBatcher, LeavesOutWhatCannotShow) {
  struct Case {
    const char* name;
    UiDraw draw;
    bool kept;
  };
  auto text = [](Rect r, const char* t, bool wrap) {
    UiDraw d;
    d.kind = UiKind::Text;
    d.rect = r;
    d.text = t;
    d.fontSize = 30;
    d.wrap = wrap;
    return d;
  };
  UiDraw soft = Quad({-40, 100, 36, 36}, 0);
  soft.softness = 12;
  auto faded = [](UiDraw d, float alpha) {
    d.color.a = alpha;
    return d;
  };
  const Case cases[] = {
      {"a page slid far up", Quad({0, -3084, 1280, 720}, 0), false},
      {"a page slid far left", Quad({-3290, 3290, 1280, 720}, 0), false},
      {"a quad on the screen's edge", Quad({-5, 700, 10, 40}, 0), true},
      {"a soft edge that reaches in", soft, true},
      {"text far off", text({-3030, 3395, 760, 70}, "HOW TO RIDE", true), false},
      {"unwrapped text overflowing its rect onto the screen",
       text({-120, 100, 100, 40}, "a line far longer than its narrow rect", false), true},
      {"wrapped lines running down onto the screen",
       text({10, -200, 120, 40}, "many words that wrap onto a great many lines down the screen", true), true},
      {"a button faded to nothing", faded(Quad({30, 530, 160, 160}, 0), 0.001f), false},
      {"its caption faded to nothing", faded(text({38, 568, 144, 56}, "BACK", false), 0.0015f), false},
      {"the faintest button that shows", faded(Quad({30, 530, 160, 160}, 0), 0.003f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiBatcher b;
    b.Build({c.draw}, FontAtlas::Default(), 1280, 720);
    EXPECT_EQ(!b.vertices().empty(), c.kept);
  }
}

}  // namespace
}  // namespace bw
