// Real frames through SDL and Mesa: offscreen, and one under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <set>
#include <spawn.h>

#include "support/Xvfb.hpp"
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/device/Heap.hpp"
#include "platform/input/SdlInput.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/ScreenBackground.hpp"
#include "platform/render/Window.hpp"

#include <SDL.h>
#include <X11/keysym.h>

#include "support/XScreen.hpp"
#undef None  // Xlib's, and a name of ours

extern char** environ;

namespace bw {
namespace {

struct Pixel {
  int r, g, b;
};

class Frame {
 public:
  explicit Frame(const Window& w) { ok = w.ReadPixels(px, width, height); }
  Pixel At(int x, int y) const {
    const uint8_t* p = px.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> px;
};

bool Near(Pixel p, Color c, int tol = 6) {
  return std::abs(p.r - c.r * 255) <= tol && std::abs(p.g - c.g * 255) <= tol && std::abs(p.b - c.b * 255) <= tol;
}

class RenderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window = Window::Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(renderer.Init());
    frame.sky.horizon = Color::FromBytes(40, 40, 40);
  }
  void Draw() { renderer.Render(frame, window->pixelWidth(), window->pixelHeight()); }

  std::unique_ptr<Window> window;
  Renderer renderer;
  RenderFrame frame;
};

TEST_F(RenderWindowTest, AWorldObjectLandsWhereTheCameraSays) {
  ASSERT_EQ(window->pixelWidth(), 1280);
  ASSERT_EQ(window->pixelHeight(), 720);
  MeshId box = renderer.CreateBox({1, 1, 1});
  ASSERT_NE(box, 0u);
  frame.camera.position = {0, 2, 12};
  frame.camera.rotation = Quat::AngleAxis(-8, {1, 0, 0});
  frame.sky = SkySetup{};
  // The bike rides along +x: a red marker ahead of it and a blue one behind.
  const Vec3 red{4, 1.5f, 0}, blue{-5, 0.5f, 0};
  frame.meshes.push_back({box, Mat4::TRS(red, {}, {0.8f, 0.8f, 0.8f}), Color(0.9f, 0.1f, 0.1f)});
  frame.meshes.push_back({box, Mat4::TRS(blue, {}, {0.8f, 0.8f, 0.8f}), Color(0.1f, 0.2f, 0.9f)});
  Draw();
  EXPECT_EQ(renderer.stats().meshesDrawn, 2);
  Frame f(*window);
  ASSERT_TRUE(f.ok);

  Mat4 vp = Renderer::ViewProjection(frame.camera, 1280.f / 720.f);
  auto toPixel = [&](Vec3 p, int& x, int& y) {
    Vec3 ndc = vp.TransformPoint(p);  // divides by w
    x = static_cast<int>((ndc.x + 1) * 0.5f * 1280);
    y = static_cast<int>((1 - ndc.y) * 0.5f * 720);
  };
  int rx, ry, bx, by;
  toPixel(red, rx, ry);
  toPixel(blue, bx, by);
  EXPECT_GT(rx, 640) << "+x is to the right seen from +z";
  EXPECT_LT(bx, 640);
  Pixel r = f.At(rx, ry), b = f.At(bx, by);
  EXPECT_GT(r.r, r.g + 60) << r.r << "," << r.g << "," << r.b;
  EXPECT_GT(r.r, r.b + 60);
  EXPECT_GT(b.b, b.r + 60) << b.r << "," << b.g << "," << b.b;
  // Not blank: the sky is a gradient, brighter and bluer towards the top.
  std::set<int> colours;
  for (int y = 0; y < 720; y += 8) colours.insert(f.At(200, y).r * 65536 + f.At(200, y).g * 256 + f.At(200, y).b);
  EXPECT_GT(colours.size(), 10u);
  EXPECT_GT(f.At(200, 5).b, f.At(200, 5).r);
}

// The window's first picture, a clear to the screen's background before any
// program is built, has the very pixels the whole frame then draws there.
TEST_F(RenderWindowTest, TheBackgroundClearMatchesTheDrawnFrame) {
  frame.drawWorld = false;
  frame.AddQuad({0, 0, 1280, 720}, Color::FromBytes(18, 22, 34));
  frame.AddQuad({0, 250, 1280, 200}, Color::FromBytes(36, 44, 66));
  frame.AddText("Brindlewisp", {0, 250, 1280, 200}, 64, Color(1, 0.6f, 0.1f));
  ASSERT_TRUE(ClearToScreenBackground(frame, 1280, 720));
  Frame first(*window);
  ASSERT_TRUE(first.ok);
  Draw();
  Frame drawn(*window);
  ASSERT_TRUE(drawn.ok);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{1279, 719}, std::pair{640, 100}, std::pair{640, 600}}) {
    Pixel a = first.At(x, y), b = drawn.At(x, y);
    EXPECT_EQ(a.r * 65536 + a.g * 256 + a.b, b.r * 65536 + b.g * 256 + b.b) << x << "," << y;
    EXPECT_EQ(a.r * 65536 + a.g * 256 + a.b, 18 * 65536 + 22 * 256 + 34) << x << "," << y;
  }
  // The band and the text are the frame's, not the first picture's.
  EXPECT_EQ(first.At(640, 260).b, 34);
  EXPECT_EQ(drawn.At(640, 260).b, 66);
}

// A small box over a big ground slab under a high sun: the ground right
// under it is in its shadow, ground to the side is lit, and big pieces
// cast nothing onto what stands on them.
TEST_F(RenderWindowTest, ASmallObjectShadowsTheGroundUnderIt) {
  MeshId box = renderer.CreateBox({1, 1, 1});
  frame.camera.position = {0, 4, 10};
  frame.camera.rotation = Quat::AngleAxis(-20, {1, 0, 0});
  frame.sky = SkySetup{};
  frame.light.direction = {0, -1, -0.05f};  // nearly straight down
  const Color ground{0.4f, 0.6f, 0.3f};
  frame.meshes.push_back({box, Mat4::TRS({0, -0.5f, 0}, {}, {60, 1, 20}), ground});
  frame.meshes.push_back({box, Mat4::TRS({0, 1.5f, 0}, {}, {1.2f, 0.2f, 1.2f}), Color(0.8f, 0.8f, 0.8f)});
  Draw();
  EXPECT_EQ(renderer.stats().shadowCasters, 1) << "the slab is too big to cast";
  EXPECT_GT(renderer.stats().shadowedDraws, 0);
  EXPECT_LT(renderer.stats().shadowPixels, 1280 * 720 / 4) << "shadows looked for near the caster only";
  Frame f(*window);
  ASSERT_TRUE(f.ok);
  Mat4 vp = Renderer::ViewProjection(frame.camera, 1280.f / 720.f);
  auto at = [&](Vec3 p) {
    Vec3 ndc = vp.TransformPoint(p);
    return f.At(static_cast<int>((ndc.x + 1) * 0.5f * 1280), static_cast<int>((1 - ndc.y) * 0.5f * 720));
  };
  // Under the plate (the camera looks past its front edge), beside it, and far off.
  Pixel shade = at({0, 0, 0.3f}), lit = at({3, 0, 0.3f}), far = at({-8, 0, 3});
  EXPECT_LT(shade.g + 25, lit.g) << shade.g << " vs " << lit.g;
  EXPECT_NEAR(lit.g, far.g, 6) << "outside the shadow the ground is evenly lit";
}

// A see-through piece with only the sky behind it (a ghost bike in the air)
// is blended over the sky, as over the ground.
TEST_F(RenderWindowTest, SeeThroughPiecesShowOverTheSky) {
  MeshId box = renderer.CreateBox({1, 1, 1});
  frame.sky = SkySetup{};
  frame.camera.position = {0, 2, 10};
  frame.camera.rotation = Quat::AngleAxis(10, {1, 0, 0});  // looking up a little: sky above the middle
  frame.meshes.push_back({box, Mat4::TRS({0, -0.5f, 0}, {}, {200, 1, 40}), Color(0.4f, 0.6f, 0.3f)});
  Mat4 vp = Renderer::ViewProjection(frame.camera, 1280.f / 720.f);
  Vec3 at{0, 6, -10};
  Vec3 ndc = vp.TransformPoint(at);
  int x = static_cast<int>((ndc.x + 1) * 0.5f * 1280), y = static_cast<int>((1 - ndc.y) * 0.5f * 720);
  Draw();
  Pixel sky = Frame(*window).At(x, y);
  frame.meshes.push_back({box, Mat4::TRS(at, {}, {3, 3, 3}), Color(0.9f, 0.1f, 0.1f, 0.5f)});
  Draw();
  Pixel blended = Frame(*window).At(x, y);
  // Redder and far less blue than the sky alone.
  EXPECT_GT(blended.r - blended.b, sky.r - sky.b + 60) << blended.r << "," << blended.g << "," << blended.b << " over "
                                                       << sky.r << "," << sky.g << "," << sky.b;
}

// Software rasterisers get the light's depth map drawn on the CPU, GPUs
// from GL: a riding scene (a bike-sized caster moving over a ramp, trees
// that stand) shades the same either way, frame after frame.
TEST_F(RenderWindowTest, TheDepthMapDrawnOnTheCpuShadesLikeTheOneGlDraws) {
  EXPECT_TRUE(renderer.shadowsOnCpu()) << "Mesa's software renderer gets the CPU's map";
  RendererSettings gl;
  gl.shadowDrawing = ShadowDrawing::Gpu;
  Renderer gpu;
  ASSERT_TRUE(gpu.Init(gl));
  EXPECT_FALSE(gpu.shadowsOnCpu());
  frame.sky = SkySetup{};
  frame.light.direction = {0.3f, -0.8f, -0.4f};
  frame.camera.rotation = Quat::AngleAxis(-15, {1, 0, 0});
  frame.camera.position = {0, 4, 12};
  // Each renderer has meshes of its own.
  struct Meshes {
    MeshId box, ball, rod;
  } meshes[2];
  for (int which = 0; which < 2; ++which) {
    Renderer& r = which ? gpu : renderer;
    meshes[which] = {r.CreateBox({1, 1, 1}), r.CreateSphere(0.5f, 16), r.CreateCapsule(0.2f, 1.2f, 12)};
  }
  std::vector<uint8_t> pictures[2];
  for (int step = 0; step < 4; ++step) {
    float x = -3.f + static_cast<float>(step) * 1.7f;
    for (int which = 0; which < 2; ++which) {
      Renderer& r = which ? gpu : renderer;
      auto [box, ball, rod] = meshes[which];
      frame.meshes.clear();
      frame.meshes.push_back({box, Mat4::TRS({0, -0.5f, 0}, {}, {80, 1, 30}), Color(0.4f, 0.6f, 0.3f)});
      frame.meshes.push_back({box, Mat4::TRS({2, 0.4f, 0}, Quat::AngleAxis(12, {0, 0, 1}), {6, 0.6f, 3}),
                              Color(0.8f, 0.5f, 0.3f)});
      for (float t : {-6.f, 1.f, 7.f}) {
        frame.meshes.push_back({ball, Mat4::TRS({t, 3, -3}, {}, {2, 2, 2}), Color(0.2f, 0.5f, 0.2f)});
        frame.meshes.push_back({rod, Mat4::TRS({t, 1, -3}, {}, {1, 2, 1}), Color(0.4f, 0.3f, 0.2f)});
      }
      frame.meshes.push_back({rod, Mat4::TRS({x + 3, 1.2f, 0.5f}, Quat::AngleAxis(80.f + step * 20.f, {0, 0, 1}),
                                             {1, 1.4f, 1}), Color(0.8f, 0.1f, 0.1f)});
      frame.meshes.push_back({ball, Mat4::TRS({x + 3.5f, 0.6f, 0.5f}, {}, {0.9f, 0.9f, 0.3f}), Color(0.1f, 0.1f, 0.1f)});
      r.Render(frame, 1280, 720);
      EXPECT_GT(r.stats().shadowCasters, 4);
      Frame f(*window);
      ASSERT_TRUE(f.ok);
      pictures[which] = f.px;
      if (step > 0 && which == 0) {
        EXPECT_GT(r.stats().shadowTexelsDrawn, 0) << "step " << step;
        EXPECT_LT(r.stats().shadowTexelsDrawn, 864 * 864 / 20) << "step " << step << ": only what moved";
      }
    }
    // Shadow edges may fall a texel apart; shadows may not.
    int off = 0;
    for (size_t i = 0; i < pictures[0].size(); i += 4)
      for (int k = 0; k < 3; ++k)
        if (std::abs(pictures[0][i + k] - pictures[1][i + k]) > 24) {
          ++off;
          break;
        }
    EXPECT_LT(off, 1280 * 720 / 500) << "step " << step << ": " << off << " pixels differ";
  }
}

// A window works out a frame while the last one is still being drawn, and
// may then find it need not be drawn at all: what that left undrawn (the
// depth map's changes, with either map) reaches the next picture.
TEST_F(RenderWindowTest, AFramePreparedButNotDrawnLeavesNothingStaleForTheNext) {
  frame.sky = SkySetup{};
  frame.light.direction = {0.2f, -1, -0.3f};
  frame.camera.position = {0, 5, 10};
  frame.camera.rotation = Quat::AngleAxis(-25, {1, 0, 0});
  std::vector<uint8_t> pictures[2];
  for (ShadowDrawing how : {ShadowDrawing::Cpu, ShadowDrawing::Gpu}) {
    Renderer r;
    RendererSettings settings;
    settings.shadowDrawing = how;
    ASSERT_TRUE(r.Init(settings));
    MeshId box = r.CreateBox({1, 1, 1});
    auto at = [&](float x) {
      frame.meshes = {{box, Mat4::TRS({0, -0.5f, 0}, {}, {60, 1, 20}), Color(0.4f, 0.6f, 0.3f)},
                      {box, Mat4::TRS({x, 1.5f, 0}, {}, {1.2f, 0.4f, 1.2f}), Color(0.8f, 0.8f, 0.8f)}};
    };
    at(0);
    r.Render(frame, 1280, 720);
    at(3);
    r.Prepare(frame, 1280, 720);  // not drawn
    at(0.4f);
    r.Render(frame, 1280, 720);
    Frame f(*window);
    ASSERT_TRUE(f.ok);
    pictures[how == ShadowDrawing::Gpu] = f.px;
  }
  // Only the box where it is last shades the ground, with either map.
  Mat4 vp = Renderer::ViewProjection(frame.camera, 1280.f / 720.f);
  auto green = [&](const std::vector<uint8_t>& px, Vec3 p) {
    Vec3 ndc = vp.TransformPoint(p);
    int x = static_cast<int>((ndc.x + 1) * 0.5f * 1280), y = static_cast<int>((1 - ndc.y) * 0.5f * 720);
    return static_cast<int>(px[(static_cast<size_t>(y) * 1280 + x) * 4 + 1]);
  };
  // Where the light through each place of the box meets the ground.
  auto shadowOf = [](float x) { return Vec3{x + 0.3f, 0, -0.45f}; };
  for (const auto& px : pictures) {
    int lit = green(px, shadowOf(-4));
    EXPECT_LT(green(px, shadowOf(0.4f)) + 25, lit) << "the box's shadow where it is now";
    // Under the first place and beside the last one, inside the part of the
    // screen the last one's shadow is looked for in.
    EXPECT_NEAR(px[(356u * 1280 + 632) * 4 + 1], lit, 6) << "none where it was first";
    EXPECT_NEAR(green(px, shadowOf(3)), lit, 6) << "none where it was never drawn";
  }
}

// A picture drawn smaller than it is reads through its smaller levels: a
// fine black and white check shown at a quarter of its size is an even
// grey, at full size still black and white.
TEST_F(RenderWindowTest, PicturesShownSmallerReadAsTheAverageOfTheirTexels) {
  const int n = 64;
  std::vector<uint8_t> check(static_cast<size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &check[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
      p[3] = 255;
    }
  TextureId tex = renderer.CreateTexture(check, n, n);
  ASSERT_NE(tex, 0u);
  frame.drawWorld = false;
  frame.AddQuad({100, 100, 16, 16}, Color(1, 1, 1)).texture = tex;
  frame.AddQuad({300, 100, 64, 64}, Color(1, 1, 1)).texture = tex;
  Draw();
  Frame f(*window);
  ASSERT_TRUE(f.ok);
  for (int y = 102; y < 114; y += 3)
    for (int x = 102; x < 114; x += 3) {
      Pixel p = f.At(x, y);
      EXPECT_NEAR(p.r, 128, 12) << x << "," << y;
    }
  std::set<int> seen;
  for (int x = 310; x < 350; ++x) seen.insert(f.At(x, 130).r > 128);
  EXPECT_EQ(seen.size(), 2u) << "at full size the check stays black and white";
}

TEST_F(RenderWindowTest, UiQuadsLandWhereTheirRectsSay) {
  frame.drawWorld = false;
  const Color green(0.1f, 0.8f, 0.2f), blue(0.1f, 0.2f, 0.9f), bg = frame.sky.horizon;
  // Given first but sorted above: blue covers the green where they overlap.
  frame.AddQuad({150, 60, 50, 50}, blue, 2);
  frame.AddQuad({100, 50, 200, 80}, green, 1);
  UiDraw& half = frame.AddQuad({400, 300, 100, 40}, green, 0);
  half.fill = FillMethod::Horizontal;
  half.fillAmount = 0.5f;
  Draw();
  EXPECT_EQ(renderer.stats().uiBatches, 1);
  Frame f(*window);
  struct Probe {
    int x, y;
    Color want;
  };
  const Probe probes[] = {
      {100, 50, green}, {299, 129, green}, {99, 60, bg}, {300, 60, bg}, {120, 49, bg}, {120, 130, bg},
      {175, 85, blue},  {149, 85, green},  {200, 85, green},
      {410, 320, green}, {449, 320, green}, {450, 320, bg},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << "at " << p.x << "," << p.y);
    Pixel got = f.At(p.x, p.y);
    EXPECT_TRUE(Near(got, p.want)) << got.r << "," << got.g << "," << got.b;
  }
}

// An offscreen window and two renderers on it: `cut` as built, `whole` with
// a cut switched off, for pictures that must come out the same.
struct CutAndWhole {
  std::unique_ptr<Window> window;
  Renderer cut, whole;

  bool Open(void (*switchOff)(RendererSettings&)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window = Window::Open();
    RendererSettings off;
    switchOff(off);
    return window && cut.Init() && whole.Init(off);
  }
};

// Rows of a mesh that nearer boxes hide are left out of its draw. Each case
// is drawn with the cut and without it: the pictures must be the same, and
// the cut must happen where the case says (hills sunk into the ground far
// off) and nowhere it would show (a ball sunk half into the near ground, a
// box in front of the ground, a rolled camera, a box that shears).
TEST(RenderHiddenCut, LeavesOutOnlyWhatNearerBoxesHide) {
  CutAndWhole pair;
  ASSERT_TRUE(pair.Open([](RendererSettings& s) { s.cutHidden = false; }));
  auto& window = pair.window;
  Renderer &cut = pair.cut, &whole = pair.whole;
  struct Piece {
    bool sphere;
    Vec3 at, size;
    Quat turn;
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    float roll;
    bool cuts;
    bool shearedGround = false;  // a squashed parent turned against its child
  };
  const Piece farGround{false, {0, -1.5f, -33}, {400, 1, 54}, {}};
  const Piece nearGround{false, {0, -1.5f, 16}, {400, 1, 24}, {}};
  const Case cases[] = {
      {"hills sunk behind the ground", {farGround, nearGround, {true, {-30, -8, -95}, {48, 48, 48}, {}},
        {true, {25, -11, -95}, {70.2f, 70.2f, 70.2f}, {}}}, 0, true},
      {"the same under a rolled camera", {farGround, nearGround, {true, {0, -8, -95}, {48, 48, 48}, {}}}, 12, true},
      {"a ball sunk half into the near ground", {farGround, nearGround, {true, {2, -1.5f, -20}, {4, 4, 4}, {}}}, 0,
       false},
      {"a box standing in front of the far ground", {farGround, {false, {0, 0.5f, -10}, {3, 3, 3}, {}}}, 0, false},
      {"a hill behind a turned ground",
       {{false, {0, -1.5f, -33}, {400, 1, 54}, Quat::AngleAxis(4, {1, 0, 0})}, nearGround,
        {true, {0, -8, -95}, {48, 48, 48}, {}}}, 0, true},
      {"a hill behind a sheared ground", {nearGround, {true, {0, -8, -95}, {48, 48, 48}, {}}}, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> pictures[2];
    int cutPixels = 0;
    for (int i = 0; i < 2; ++i) {
      Renderer& r = i ? whole : cut;
      RenderFrame frame;
      frame.camera.position = {0, 3, 15};
      frame.camera.rotation = Quat::AngleAxis(c.roll, {0, 0, 1}) * Quat::AngleAxis(-6, {1, 0, 0});
      MeshId box = r.CreateBox({1, 1, 1}), ball = r.CreateSphere(0.5f, 16);
      for (const Piece& p : c.pieces)
        frame.meshes.push_back({p.sphere ? ball : box, Mat4::TRS(p.at, p.turn, p.size), Color(0.4f, 0.6f, 0.5f)});
      if (c.shearedGround) {
        Mat4 shear = Mat4::TRS({}, Quat::AngleAxis(30, {0, 0, 1}), {1, 0.5f, 1}) *
                     Mat4::TRS({0, -1.5f, -33}, Quat::AngleAxis(-30, {0, 0, 1}), {400, 1, 54});
        frame.meshes.push_back({box, shear, Color(0.4f, 0.6f, 0.5f)});
      }
      r.Render(frame, window->pixelWidth(), window->pixelHeight());
      if (i == 0) cutPixels = r.stats().cutPixels;
      int w = 0, h = 0;
      ASSERT_TRUE(window->ReadPixels(pictures[i], w, h));
      r.DestroyMesh(box);
      r.DestroyMesh(ball);
    }
    EXPECT_EQ(cutPixels > 0, c.cuts) << cutPixels << " pixels cut";
    size_t differ = 0;
    for (size_t k = 0; k < pictures[0].size(); ++k) differ += pictures[0][k] != pictures[1][k];
    EXPECT_EQ(differ, 0u) << "the cut changed the picture";
  }
}

// Shaped UI quads cut into pieces for cheaper programs (plain insides,
// the edge test only at corners or along a blurred or half-pixel outline)
// and pieces merged into earlier batches of their program look exactly as
// each quad drawn whole through the edge test in the given order, over a
// backdrop that varies so a wrong blend shows. Translucent and shaded, as
// HUD buttons are, with captions on them and panels over the captions.
TEST(RenderUiCut, ShapedQuadsLookTheSameCutIntoPiecesAndMerged) {
  CutAndWhole pair;
  ASSERT_TRUE(pair.Open([](RendererSettings& s) { s.cutUiPieces = false; }));
  auto& window = pair.window;
  Renderer &cut = pair.cut, &whole = pair.whole;
  struct Shape {
    Rect rect;
    float radius, softness, shade, alpha;
    FillMethod fill = FillMethod::None;
    float amount = 1;
    bool fromEnd = false;
  };
  const Shape shapes[] = {
      {{30, 530, 160, 160}, 18, 0, 0.35f, 0.85f},                            // a riding button
      {{1090, 530, 160, 160}, 18, 0, -0.35f, 0.85f},                         // pressed
      {{410, 650, 460, 52}, 6, 0, 0, 0.30f},                                 // the track strip
      {{1182, 8, 84, 64}, 18, 0, 0.35f, 1},                                  // the pause button
      {{370, 100, 540, 54}, 27, 0, 0, 0.72f},                                // a pill: no inside column
      {{100, 200, 200, 120}, 24, 0, 0.2f, 0.9f, FillMethod::Horizontal, 0.1f},  // a fill ending in a corner
      {{400, 200, 200, 120}, 24, 0, 0.2f, 0.9f, FillMethod::Horizontal, 0.6f, true},
      {{700, 200, 120, 200}, 24, 0, 0, 0.9f, FillMethod::Vertical, 0.95f},
      {{900, 220, 200, 100}, 16, 6, 0, 0.6f},                                // a soft shadow
      {{100.5f, 400, 200, 90.25f}, 12, 0, 0.3f, 0.8f},                       // off whole pixels
      {{400, 400, 200, 100}, 0, 0, 0.4f, 0.7f},                               // square
  };
  std::vector<uint8_t> pictures[2];
  for (int i = 0; i < 2; ++i) {
    Renderer& r = i ? whole : cut;
    RenderFrame frame;
    frame.drawWorld = false;
    frame.sky.horizon = Color::FromBytes(40, 40, 40);
    for (int band = 0; band < 8; ++band) {
      UiDraw& b = frame.AddQuad({0, band * 90.f, 1280, 90}, Color(0.1f * band, 0.9f - 0.1f * band, 0.5f), 0);
      b.shade = 1;
    }
    // Black shades over the bands (cut, they blend without their colour).
    frame.AddQuad({0, 0, 1280, 80}, Color(0, 0, 0, 0.35f), 0);
    frame.AddQuad({380, 640, 520, 60}, Color(0, 0, 0, 0.3f), 0).cornerRadius = 6;
    for (const Shape& s : shapes) {
      UiDraw& d = frame.AddQuad(s.rect, Color(0.82f, 0.24f, 0.22f, s.alpha), 1);
      d.cornerRadius = s.radius;
      d.softness = s.softness;
      d.shade = s.shade;
      d.fill = s.fill;
      d.fillAmount = s.amount;
      d.fillFromEnd = s.fromEnd;
    }
    for (const Shape& s : shapes) {
      UiDraw& t = frame.ui.emplace_back();
      t.kind = UiKind::Text;
      t.rect = s.rect;
      t.text = "BRAKE";
      t.fontSize = 30;
      t.bold = true;
      t.color = Color(1, 1, 1, 0.9f);
      t.sortOrder = 2;
      // Over the caption's right half: must be drawn after it.
      UiDraw& over = frame.AddQuad({s.rect.x + s.rect.w * 0.5f, s.rect.y, s.rect.w * 0.5f, s.rect.h * 0.6f},
                                   Color(0.1f, 0.2f, 0.9f, 0.5f), 3);
      over.cornerRadius = 8;
    }
    r.Render(frame, window->pixelWidth(), window->pixelHeight());
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadPixels(pictures[i], w, h));
  }
  ASSERT_EQ(pictures[0].size(), pictures[1].size());
  // Pieces interpolate the outline from other corners, which may round an
  // antialiased pixel one level apart; a piece on the wrong program or in
  // the wrong place is off by tens.
  int wrong = 0, worst = 0;
  std::string where;
  for (size_t k = 0; k < pictures[0].size(); ++k) {
    int diff = std::abs(pictures[0][k] - pictures[1][k]);
    if (diff > 1 && ++wrong <= 8)
      where += " " + std::to_string(k / 4 % 1280) + "," + std::to_string(k / 4 / 1280) + ":" + std::to_string(diff);
    worst = std::max(worst, diff);
  }
  EXPECT_LE(worst, 1) << wrong << " channels off, at" << where;
}

// A software rasteriser draws a level without clearing the window (the
// boxes and the sky cover every pixel; frames take turns with the halves of
// the depth range). A run of frames, drawn once that way and once clearing
// each time, must look the same: a caster that comes nearer and goes back
// (last frame's depths must not hide it), a see-through box, dust, a frame
// of UI alone in between, a view with no ground across the bottom, and a
// resize.
TEST(RenderKeptBuffers, FramesDrawnWithoutClearsLookAsWithThem) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = Window::Open();
  ASSERT_NE(window, nullptr);
  struct Step {
    float casterZ;     // metres: the caster nearer (+) or farther (-)
    bool world = true;
    float lift = 0;    // camera height over the usual: no ground across the bottom when high
    int width = 1280, height = 720;
  };
  const Step steps[] = {{0}, {4}, {-6}, {4, false}, {-3}, {2, true, 40}, {1}, {-2, true, 0, 1024, 768}, {3, true, 0, 1024, 768}};
  std::vector<uint8_t> pictures[2][std::size(steps)];
  int kept = 0;
  for (int i = 0; i < 2; ++i) {
    Renderer r;
    RendererSettings settings;
    settings.keepBuffers = i == 0;
    ASSERT_TRUE(r.Init(settings));
    MeshId box = r.CreateBox({1, 1, 1}), ball = r.CreateSphere(0.5f, 16);
    for (size_t k = 0; k < std::size(steps); ++k) {
      const Step& s = steps[k];
      window->SetSize(s.width, s.height);
      RenderFrame frame;
      frame.drawWorld = s.world;
      frame.camera.position = {0, 3 + s.lift, 14};
      frame.camera.rotation = Quat::AngleAxis(s.lift > 0 ? -45.f : -8.f, {1, 0, 0});
      frame.light.direction = {0.3f, -1, -0.4f};
      frame.meshes = {
          {box, Mat4::TRS({0, -1, 6}, {}, {400, 2, 20}), Color(0.45f, 0.65f, 0.35f)},     // near ground
          {box, Mat4::TRS({0, -0.5f, -40}, {}, {400, 1, 60}), Color(0.5f, 0.6f, 0.3f)},  // far field
          {ball, Mat4::TRS({-20, -6, -90}, {}, {50, 50, 50}), Color(0.4f, 0.5f, 0.45f)},  // a hill
          {box, Mat4::TRS({1, 1, s.casterZ}, Quat::AngleAxis(20, {0, 1, 0}), {1.5f, 1.2f, 1}), Color(0.8f, 0.2f, 0.2f)},
          {box, Mat4::TRS({-2, 1, 2}, {}, {1, 2, 1}), Color(0.2f, 0.3f, 0.9f, 0.5f)},    // see-through
      };
      for (int d = 0; d < 6; ++d) frame.particles.push_back({{-1.f + d * 0.3f, 0.4f, 3}, 0.5f, Color(0.7f, 0.6f, 0.5f, 0.6f)});
      frame.AddQuad({20, 20, 200, 60}, Color(0, 0, 0, 0.35f));
      r.Render(frame, window->pixelWidth(), window->pixelHeight());
      if (i == 0) kept += r.clearsSkipped();
      int w = 0, h = 0;
      ASSERT_TRUE(window->ReadPixels(pictures[i][k], w, h));
    }
  }
  window->SetSize(1280, 720);
  EXPECT_EQ(kept, static_cast<int>(std::size(steps)) - 1) << "every frame of the world went without clears";
  for (size_t k = 0; k < std::size(steps); ++k) {
    SCOPED_TRACE(::testing::Message() << "frame " << k);
    ASSERT_EQ(pictures[0][k].size(), pictures[1][k].size());
    size_t off = 0;
    for (size_t p = 0; p < pictures[0][k].size(); ++p) off += std::abs(pictures[0][k][p] - pictures[1][k][p]) > 2;
    EXPECT_EQ(off, 0u) << "values that differ";
  }
}

TEST(RenderWithoutFonts, PlainQuadsStillDrawAndTextMeasuresZero) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = Window::Open();
  ASSERT_NE(window, nullptr);
  FontAtlas none;
  EXPECT_FALSE(none.Load("/nonexistent/font.ttf", "/nonexistent/bold.ttf"));
  Renderer r;
  RendererSettings s;
  s.fonts = &none;
  ASSERT_TRUE(r.Init(s));
  EXPECT_EQ(r.MeasureText("hello", 20).x, 0.f);
  RenderFrame frame;
  frame.drawWorld = false;
  frame.AddQuad({10, 10, 50, 50}, Color(0, 1, 0));
  frame.AddText("hello", {100, 10, 200, 50}, 20, Color(1, 1, 1));
  r.Render(frame, window->pixelWidth(), window->pixelHeight());
  Frame f(*window);
  EXPECT_TRUE(Near(f.At(30, 30), Color(0, 1, 0)));
}

TEST_F(RenderWindowTest, AfterAResizeTheUiFillsTheNewWindow) {
  window->SetSize(800, 600);
  ASSERT_EQ(window->pixelWidth(), 800);
  ASSERT_EQ(window->pixelHeight(), 600);
  frame.drawWorld = false;
  const Color c(0.9f, 0.7f, 0.1f);
  int w = window->pixelWidth(), h = window->pixelHeight();
  // Anchored to the bottom-right corner of the current size.
  frame.AddQuad({static_cast<float>(w - 60), static_cast<float>(h - 60), 50, 50}, c);
  Draw();
  Frame f(*window);
  ASSERT_EQ(f.width, 800);
  ASSERT_EQ(f.height, 600);
  EXPECT_TRUE(Near(f.At(w - 35, h - 35), c));
  EXPECT_TRUE(Near(f.At(w - 5, h - 5), frame.sky.horizon));
}

// Once compiling settles the window frees the GL compiler's keep (Mesa's
// built-in function library) and trims the heap; a program first needed
// afterwards still builds and draws.
TEST_F(RenderWindowTest, ReleasingTheIdleCompilerFreesItsMemoryAndLaterProgramsStillBuild) {
  frame.drawWorld = false;
  frame.AddText("Brindlewisp", {0, 0, 1280, 720}, 64, Color(1, 1, 1));
  Draw();  // the UI's programs
  const size_t before = Heap::InUse();
  window->ReleaseIdleCompiler();
  const size_t after = Heap::InUse();
  if (before == 0) {
    GTEST_SKIP() << "the heap's use is not known in this build";
  }
  EXPECT_GT(static_cast<double>(before) - static_cast<double>(after), 2.0 * (1 << 20))
      << before / 1024 << " kB before, " << after / 1024 << " kB after";

  // The world's programs compile only now.
  MeshId box = renderer.CreateBox({1, 1, 1});
  frame = RenderFrame{};
  frame.camera.position = {0, 0, 6};
  frame.meshes.push_back({box, Mat4::TRS({0, 0, 0}, {}, {2, 2, 2}), Color(0.9f, 0.1f, 0.1f)});
  Draw();
  EXPECT_EQ(renderer.stats().meshesDrawn, 1);
  Frame f(*window);
  ASSERT_TRUE(f.ok);
  Pixel p = f.At(640, 360);
  EXPECT_GT(p.r, p.g + 60) << p.r << "," << p.g << "," << p.b;
  EXPECT_GT(p.r, p.b + 60);
}

TEST_F(RenderWindowTest, TextIsDrawnAndScreenshotsArePng) {
  frame.drawWorld = false;
  frame.AddText("Brindlewisp", {0, 0, 1280, 720}, 64, Color(1, 1, 1)).bold = true;
  Draw();
  Frame f(*window);
  int lit = 0;
  for (int x = 300; x < 980; ++x) lit += f.At(x, 360).r > 200;
  EXPECT_GT(lit, 40) << "glyph stems cross the middle line";
  EXPECT_LT(lit, 500);

  std::string path = ::testing::TempDir() + "bw_shot.png";
  ASSERT_TRUE(window->SaveScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[2], 'N');
  EXPECT_EQ(head[3], 'G');
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 1280);
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 720);
  std::filesystem::remove(path);
  EXPECT_FALSE(window->SaveScreenshot("/nonexistent-dir/shot.png"));
}

// The font texture grows with the glyphs baked into the atlas; text drawn
// reads its own glyphs at every size of it: its light adds up to the
// glyphs' coverage in the atlas, and stays the same, pixel for pixel, once
// many more sizes were baked.
TEST_F(RenderWindowTest, TextReadsItsOwnGlyphsAsTheAtlasGrows) {
  frame.drawWorld = false;
  const Rect area{100, 40, 600, 60};
  const char* text = "Brindlewisp 0123";
  frame.AddText(text, area, 24, Color(1, 1, 1));
  auto light = [&] {
    Frame f(*window);
    std::vector<int> red;
    for (int y = static_cast<int>(area.y); y < area.y + area.h; ++y)
      for (int x = static_cast<int>(area.x); x < area.x + area.w; ++x) red.push_back(f.At(x, y).r);
    return red;
  };
  Draw();
  std::vector<int> first = light();
  const int bg = first.front();

  // What the glyphs cover, from the atlas itself.
  FontAtlas& fonts = renderer.fonts();
  std::vector<GlyphQuad> quads;
  fonts.Layout(text, area, 24, false, TextAlign::MiddleCenter, true, quads);
  ASSERT_FALSE(quads.empty());
  double expected = 0, drawn = 0;
  const int n = FontAtlas::kAtlasSize;
  for (const GlyphQuad& q : quads) {
    int s0 = static_cast<int>(q.s0 * n), s1 = static_cast<int>(q.s1 * n);
    int t0 = static_cast<int>(q.t0 * n), t1 = static_cast<int>(q.t1 * n);
    double sum = 0;
    for (int t = t0; t < t1; ++t)
      for (int s = s0; s < s1; ++s) sum += fonts.pixels()[static_cast<size_t>(t) * n + s] / 255.0;
    expected += sum / std::max(1, (s1 - s0) * (t1 - t0)) * (q.x1 - q.x0) * (q.y1 - q.y0);
  }
  for (int r : first) drawn += std::max(0, r - bg) / double(255 - bg);
  EXPECT_NEAR(drawn, expected, expected * 0.2);

  // Every size, regular and bold, far from the first line.
  float y = 200;
  for (float size : {10.f, 14.f, 18.f, 24.f, 32.f, 42.f, 56.f, 74.f, 100.f}) {
    frame.AddText("Aa Bb Cc 789", {0, y, 1280, size * 1.5f}, size, Color(1, 1, 1));
    frame.AddText("Dd Ee Ff 456", {0, y, 1280, size * 1.5f}, size, Color(1, 1, 1)).bold = true;
    y += size * 0.5f;
  }
  Draw();
  ASSERT_GT(fonts.usedRows(), 1024) << "the atlas did not grow past the first texture sizes";
  EXPECT_EQ(light(), first);
}

TEST_F(RenderWindowTest, LosingFocusRaisesEventsAndLetsGoOfHeldKeys) {
  InputState input;
  SdlInput sdl(input);
  std::vector<bool> events;
  window->SetFocusHandler([&](bool gained) { events.push_back(gained); });
  input.SetKey(Key::W, true);
  window->PostFocusEvent(false);
  window->PostFocusEvent(false);  // repeated: reported once
  window->PollEvents(&sdl);
  EXPECT_FALSE(window->focused());
  EXPECT_FALSE(input.IsHeld(Control::Accelerate));
  window->PostFocusEvent(true);
  window->PollEvents(&sdl);
  EXPECT_TRUE(window->focused());
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
}

// F11's toggle on a 1280x720 window of a 1600x900 screen: fullscreen takes
// the whole screen, and back.
void ExpectFullscreenAndBack(Window& window) {
  int resized = 0;
  window.SetResizeHandler([&](int, int) { ++resized; });
  window.SetFullscreen(true);
  for (int i = 0; i < 40 && window.pixelWidth() != 1600; ++i) {
    window.PollEvents(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(window.fullscreen());
  EXPECT_EQ(window.pixelWidth(), 1600);
  EXPECT_EQ(window.pixelHeight(), 900);
  EXPECT_GE(resized, 1);
  window.SetFullscreen(false);
  for (int i = 0; i < 40 && window.pixelWidth() != 1280; ++i) {
    window.PollEvents(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_FALSE(window.fullscreen());
  EXPECT_EQ(window.pixelWidth(), 1280);
}

TEST(WindowUnderX11, OpensAndDrawsAFrame) {
  Xvfb x("1600x900x24");
  if (x.display().empty()) GTEST_SKIP() << "Xvfb not available";
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  auto window = Window::Open();
  ASSERT_NE(window, nullptr);
  Renderer r;
  ASSERT_TRUE(r.Init());
  RenderFrame frame;
  frame.AddQuad({10, 10, 100, 100}, Color(1, 0, 0));
  r.Render(frame, window->pixelWidth(), window->pixelHeight());
  Frame f(*window);
  ASSERT_TRUE(f.ok);
  EXPECT_TRUE(Near(f.At(50, 50), Color(1, 0, 0)));
  EXPECT_NE(f.At(640, 10).b, f.At(640, 700).b) << "sky gradient";
  std::string path = ::testing::TempDir() + "bw_x11_shot.png";
  window->RequestScreenshot(path);
  window->PollEvents(nullptr);
  window->SwapBuffers();
  EXPECT_TRUE(window->lastScreenshotOk());
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);

  ExpectFullscreenAndBack(*window);
  window.reset();
  unsetenv("SDL_VIDEODRIVER");
}

// The first screen's colour is on the screen as the window appears, before
// the GL is asked for anything; the GL then draws on that same window, which
// takes keys, fullscreen and the window manager's close as any other.
TEST(WindowUnderX11, AppearsFilledWithTheFirstScreensColourThenTheGlDrawsOnIt) {
  Xvfb x("1600x900x24");
  if (x.display().empty()) GTEST_SKIP() << "Xvfb not available";
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  WindowSettings ws;
  ws.background = std::array<uint8_t, 3>{18, 22, 34};
  // As the game starts: the window shows before SDL's video and the GL start.
  ASSERT_TRUE(Window::StartVideo(&ws));
  XScreen screen(x.display());
  ::Window shown = screen.TopWindow(1280, 720);
  ASSERT_NE(shown, 0u);
  for (auto [px, py] : {std::pair{0, 0}, std::pair{1279, 719}, std::pair{640, 360}})
    EXPECT_EQ(screen.At(shown, px, py), 0x121622) << px << "," << py << ": not the colour given, before any GL";
  auto window = Window::Open(ws);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->backgroundShownAt().has_value());
  EXPECT_EQ(screen.TopWindow(1280, 720), shown) << "SDL made a window of its own";

  Renderer r;
  ASSERT_TRUE(r.Init());
  RenderFrame frame;
  frame.AddQuad({10, 10, 100, 100}, Color(1, 0, 0));
  r.Render(frame, window->pixelWidth(), window->pixelHeight());
  window->SwapBuffers();
  XSync(screen.display(), False);
  EXPECT_EQ(screen.TopWindow(1280, 720), shown) << "the GL drew on another window";
  EXPECT_EQ(screen.At(shown, 50, 50), 0xFF0000);
  EXPECT_NE(screen.At(shown, 640, 700), 0x121622) << "the sky, drawn by the GL";

  // A key pressed in the window reaches the game.
  InputState input;
  SdlInput sdl(input);
  XEvent key{};
  key.xkey.type = KeyPress;
  key.xkey.display = screen.display();
  key.xkey.window = shown;
  key.xkey.root = DefaultRootWindow(screen.display());
  key.xkey.same_screen = True;
  key.xkey.keycode = XKeysymToKeycode(screen.display(), XK_Up);
  XSendEvent(screen.display(), shown, True, KeyPressMask, &key);
  XSync(screen.display(), False);
  for (int i = 0; i < 40 && !input.IsHeld(Control::Accelerate); ++i) {
    window->PollEvents(&sdl);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(input.IsHeld(Control::Accelerate));

  ExpectFullscreenAndBack(*window);

  screen.SendClose(shown);  // the window manager's close button
  for (int i = 0; i < 40 && !window->quitRequested(); ++i) {
    window->PollEvents(&sdl);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(window->quitRequested());
  window.reset();
  EXPECT_TRUE(screen.TopWindows(1280, 720).empty()) << "the window outlived the game's";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // StartVideo's, before this X server goes
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace bw
