// Kept pictures come back as they were drawn: the right one for its key,
// the right way up, at its own size only, and the one used longest ago
// makes room. Offscreen (EGL) and in an X window under Xvfb, whose
// framebuffers Mesa lays out differently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/PictureCache.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "support/Xvfb.hpp"

namespace bw {
namespace {

struct Pixel {
  int r, g, b;
};

// A picture made to be told apart from the others and from itself turned
// over: a background, and a mark in one corner.
struct Look {
  const char* name;
  Color background, mark;
  Rect at;
};
const Look kRedTopLeft{"red, mark top left", Color(0.8f, 0.1f, 0.1f), Color(0.1f, 0.9f, 0.2f), {20, 20, 200, 120}};
const Look kBlueBottomRight{
    "blue, mark bottom right", Color(0.1f, 0.2f, 0.8f), Color(0.95f, 0.9f, 0.1f), {1000, 560, 240, 130}};
const Look kGreyTopRight{"grey, mark top right", Color(0.5f, 0.5f, 0.5f), Color(0.9f, 0.1f, 0.9f), {800, 100, 80, 80}};

class PictureCacheWindow : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string driver = GetParam();
    if (driver == "x11") {
      xvfb_ = std::make_unique<Xvfb>("1600x900x24");
      if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb not available";
      setenv("DISPLAY", xvfb_->display().c_str(), 1);
    }
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    window_ = Window::Open();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(renderer_.Init());
    w_ = window_->pixelWidth();
    h_ = window_->pixelHeight();
    ASSERT_GE(w_, 1280);  // the looks' marks are placed for it
    ASSERT_GE(h_, 720);
  }
  void TearDown() override {
    cache_.reset();  // while the context lives
  }

  void Draw(const Look& look) {
    RenderFrame f;
    f.drawWorld = false;
    f.sky.horizon = look.background;
    f.AddQuad(look.at, look.mark);
    renderer_.Render(f, w_, h_);
  }
  void DrawOther() { Draw({"something else", Color(0, 0, 0), Color(1, 1, 1), {0, 0, 1280, 360}}); }
  // "" when the window shows `look`: its mark inside its rectangle, and the
  // background at the mark's mirror image top to bottom and left to right.
  std::string Shows(const Look& look) const {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!window_->ReadPixels(px, w, h)) return "the window could not be read";
    auto at = [&](float x, float y) {
      const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4;
      return Pixel{p[0], p[1], p[2]};
    };
    auto near = [](Pixel p, Color c) {
      return std::abs(p.r - c.r * 255) <= 6 && std::abs(p.g - c.g * 255) <= 6 && std::abs(p.b - c.b * 255) <= 6;
    };
    const float cx = look.at.x + look.at.w / 2, cy = look.at.y + look.at.h / 2;
    std::string seen;
    auto check = [&](const char* what, float x, float y, Color want) {
      Pixel p = at(x, y);
      if (!near(p, want))
        seen += std::string(what) + " reads " + std::to_string(p.r) + "," + std::to_string(p.g) + "," +
                std::to_string(p.b) + "; ";
    };
    check("the mark", cx, cy, look.mark);
    check("upside down", cx, h - 1 - cy, look.background);
    check("mirrored", w - 1 - cx, cy, look.background);
    return seen;
  }

  std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<Window> window_;
  Renderer renderer_;
  std::unique_ptr<PictureCache> cache_ = std::make_unique<PictureCache>(2);
  int w_ = 0, h_ = 0;
};

TEST_P(PictureCacheWindow, APictureComesBackAsDrawnForItsKey) {
  PictureCache& cache = *cache_;
  for (const Look* look : {&kRedTopLeft, &kBlueBottomRight}) {
    Draw(*look);
    ASSERT_EQ(Shows(*look), "") << "as drawn: " << look->name;
    cache.Keep(look == &kRedTopLeft ? 1 : 2, w_, h_);
  }
  EXPECT_EQ(cache.kept(), 2);
  // Back and forth, as a beating button goes, with something else between.
  for (int round = 0; round < 2; ++round)
    for (const Look* look : {&kRedTopLeft, &kBlueBottomRight}) {
      DrawOther();
      ASSERT_TRUE(cache.Show(look == &kRedTopLeft ? 1 : 2, w_, h_)) << look->name;
      EXPECT_EQ(Shows(*look), "") << "shown again: " << look->name << ", round " << round;
    }
  EXPECT_FALSE(cache.Show(3, w_, h_)) << "a key never kept";
}

TEST_P(PictureCacheWindow, OnlyItsOwnSizeAndTheLeastRecentlyUsedMakesRoom) {
  PictureCache& cache = *cache_;
  Draw(kRedTopLeft);
  cache.Keep(1, w_, h_);
  Draw(kBlueBottomRight);
  cache.Keep(2, w_, h_);
  EXPECT_FALSE(cache.Show(1, w_ - 16, h_)) << "kept at another size";
  EXPECT_FALSE(cache.Has(1, w_, h_ - 16));

  ASSERT_TRUE(cache.Show(1, w_, h_));  // now the blue one was used longest ago
  Draw(kGreyTopRight);
  cache.Keep(3, w_, h_);
  EXPECT_TRUE(cache.Has(1, w_, h_));
  EXPECT_FALSE(cache.Has(2, w_, h_));
  EXPECT_TRUE(cache.Has(3, w_, h_));
  DrawOther();
  ASSERT_TRUE(cache.Show(3, w_, h_));
  EXPECT_EQ(Shows(kGreyTopRight), "") << "the slot taken over holds the new picture";
  ASSERT_TRUE(cache.Show(1, w_, h_));
  EXPECT_EQ(Shows(kRedTopLeft), "");

  // Keeping under a key already kept replaces that picture, not another.
  Draw(kBlueBottomRight);
  cache.Keep(1, w_, h_);
  EXPECT_EQ(cache.kept(), 2);
  EXPECT_TRUE(cache.Has(3, w_, h_));
  DrawOther();
  ASSERT_TRUE(cache.Show(1, w_, h_));
  EXPECT_EQ(Shows(kBlueBottomRight), "");

  cache.Clear();
  EXPECT_EQ(cache.kept(), 0);
  EXPECT_FALSE(cache.Show(3, w_, h_));
}

// Only a picture that came back is kept: one drawn for the first time is
// not (a ride's never are), one drawn again soon after is, and one whose
// first drawing is long past counts as new.
TEST_P(PictureCacheWindow, APictureIsKeptTheSecondTimeItIsDrawn) {
  PictureCache& cache = *cache_;
  Draw(kRedTopLeft);
  EXPECT_FALSE(cache.Drawn(1, w_, h_)) << "new";
  Draw(kBlueBottomRight);
  EXPECT_FALSE(cache.Drawn(2, w_, h_)) << "new";
  Draw(kRedTopLeft);
  EXPECT_TRUE(cache.Drawn(1, w_, h_)) << "back";
  DrawOther();
  ASSERT_TRUE(cache.Show(1, w_, h_));
  EXPECT_EQ(Shows(kRedTopLeft), "");
  EXPECT_FALSE(cache.Has(2, w_, h_));

  // Twenty pictures of a ride, none twice: none kept, and the blue one's
  // first drawing is forgotten.
  for (uint64_t frame = 100; frame < 120; ++frame) {
    DrawOther();
    EXPECT_FALSE(cache.Drawn(frame, w_, h_));
  }
  EXPECT_EQ(cache.kept(), 1);
  Draw(kBlueBottomRight);
  EXPECT_FALSE(cache.Drawn(2, w_, h_)) << "too long ago to count as back";
}

INSTANTIATE_TEST_SUITE_P(Drivers, PictureCacheWindow, ::testing::Values("offscreen", "x11"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace bw
