// The light's depth map drawn on the CPU: what it writes, and that drawing
// only where casters moved leaves the same map as drawing it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/ShadowRaster.hpp"

namespace bw {
namespace {

constexpr int kSize = 128;

// The light looks straight down on a 20 m square around the origin; depth
// runs from 10 m above (0) to 10 m below (1).
Mat4 LightFromAbove() {
  Mat4 view = Mat4::LookAt({0, 0, 0}, {0, -1, 0}, {0, 0, 1});
  return Mat4::Ortho(-10, 10, -10, 10, -10, 10) * view;
}

uint16_t DepthOfHeight(float y) { return static_cast<uint16_t>((10.f - y) / 20.f * ShadowRaster::kFar + 0.5f); }

TEST(ShadowRaster, ACasterWritesItsNearestSurfaceUnderItAndNothingElse) {
  ShadowRaster map(kSize);
  map.SetMesh(1, MeshBuilder::Box({1, 1, 1}));
  // A 4 m box whose top is 3 m up, and one on the map's edge (the light's
  // right is the world's -x, so that is its left edge).
  ShadowRaster::Caster box{1, Mat4::TRS({0, 1, 0}, {}, {4, 4, 4})};
  ShadowRaster::Caster edge{1, Mat4::TRS({10, 1, 0}, {}, {4, 4, 4})};
  std::vector<ShadowRaster::Caster> casters{box, edge};
  const auto& changed = map.Update(LightFromAbove(), casters);
  ASSERT_EQ(changed.size(), 1u) << "the first map is drawn whole";

  // 6.4 texels a metre: the box covers texels 51..76 each way.
  const uint16_t top = DepthOfHeight(3.f);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint16_t d = map.At(x, y);
      bool under = x >= 52 && x <= 75 && y >= 52 && y <= 75;
      bool outside = (x < 50 || x > 77 || y < 50 || y > 77) && x > 18;
      if (under) {
        ASSERT_NEAR(d, top, 4) << x << "," << y << ": the top, a few units of offset behind";
      }
      if (outside) {
        ASSERT_EQ(d, ShadowRaster::kFar) << x << "," << y;
      }
      if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) {
        ASSERT_EQ(d, ShadowRaster::kFar) << "the rim stays far";
      }
    }
  EXPECT_NEAR(map.At(1, 64), top, 4) << "a caster over the edge still shades inside it";

  // Faces turned away from the light cast nothing: the same box seen from
  // below writes its bottom, which the light's side does not see.
  ShadowRaster below(kSize);
  below.SetMesh(1, MeshBuilder::Box({1, 1, 1}));
  Mat4 up = Mat4::Ortho(-10, 10, -10, 10, -10, 10) * Mat4::LookAt({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
  below.Update(up, std::vector<ShadowRaster::Caster>{box});
  EXPECT_NEAR(below.At(64, 64), static_cast<uint16_t>((10.f + -1.f) / 20.f * ShadowRaster::kFar + 0.5f), 4)
      << "seen from below, the bottom at -1 m is the nearest face";
}

// Frames of a small scene: trees that stand still, a bike that moves,
// a crate that comes and goes, and a mesh that gets new geometry.
TEST(ShadowRaster, DrawingOnlyWhatMovedGivesTheMapDrawnWhole) {
  auto meshes = [](ShadowRaster& m) {
    m.SetMesh(1, MeshBuilder::Box({1, 1, 1}));
    m.SetMesh(2, MeshBuilder::Sphere(0.5f, 12));
    m.SetMesh(3, MeshBuilder::Capsule(0.3f, 1.5f, 10));
  };
  ShadowRaster live(kSize);
  meshes(live);
  std::vector<uint16_t> before(live.texels(), live.texels() + kSize * kSize);
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<ShadowRaster::Caster> c;
    for (float x : {-6.f, -1.f, 4.f}) c.push_back({2, Mat4::TRS({x, 2, 3}, {}, {2, 2, 2})});
    float t = static_cast<float>(frame) * 0.37f;
    c.push_back({3, Mat4::TRS({-8 + t, 1, 0}, Quat::AngleAxis(frame * 23.f, {0, 0, 1}), {1, 1, 1})});
    c.push_back({1, Mat4::TRS({-7 + t, 0.5f, 0.3f}, Quat::AngleAxis(frame * 7.f, {0, 1, 0}), {1.5f, 0.4f, 0.8f})});
    if (frame % 9 < 4) c.push_back({1, Mat4::TRS({5, 0.5f, -4}, {}, {1, 1, 1})});
    c.push_back({7, Mat4::TRS({0, 0, 0}, {}, {1, 1, 1})});  // no such mesh: left out
    if (frame == 25) live.SetMesh(2, MeshBuilder::Sphere(0.7f, 8));
    std::rotate(c.begin(), c.begin() + frame % static_cast<int>(c.size()), c.end());  // order does not matter

    const std::vector<TexelRect> changed = live.Update(LightFromAbove(), c);
    ShadowRaster whole(kSize);
    meshes(whole);
    if (frame >= 25) whole.SetMesh(2, MeshBuilder::Sphere(0.7f, 8));
    whole.Update(LightFromAbove(), c);
    ASSERT_TRUE(std::equal(live.texels(), live.texels() + kSize * kSize, whole.texels())) << "frame " << frame;

    int area = 0;
    for (const TexelRect& r : changed) area += r.Area();
    if (frame > 0 && frame != 25) {
      EXPECT_LT(area, kSize * kSize / 4) << "frame " << frame << ": only what moved";
    }
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        size_t i = static_cast<size_t>(y) * kSize + x;
        if (before[i] == live.texels()[i]) continue;
        bool inside = std::any_of(changed.begin(), changed.end(),
                                  [&](const TexelRect& r) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; });
        ASSERT_TRUE(inside) << "frame " << frame << ": texel " << x << "," << y << " changed outside the rects";
      }
    before.assign(live.texels(), live.texels() + kSize * kSize);
  }
  // A still scene changes nothing.
  std::vector<ShadowRaster::Caster> still{{1, Mat4::TRS({0, 0, 0}, {}, {1, 1, 1})}};
  live.Update(LightFromAbove(), still);
  EXPECT_TRUE(live.Update(LightFromAbove(), still).empty());
}

}  // namespace
}  // namespace bw
