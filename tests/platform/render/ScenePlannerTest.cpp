// The renderer's CPU plan of a frame, without GL: what is in view and in
// what order, what nearer boxes hide (never more than they hide), and the
// shadow's casters, their digest and where shadows can fall.
#include "platform/render/ScenePlanner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bw {
namespace {

constexpr int kW = 320, kH = 180;
constexpr MeshId kBox = 1, kBall = 2;

class ScenePlannerTest : public ::testing::Test {
 protected:
  ScenePlannerTest() {
    planner.SetExtent(kBox, MeshExtent::Of(MeshBuilder::Box({1, 1, 1})));
    planner.SetSolidBox(kBox);
    planner.SetExtent(kBall, MeshExtent::Of(MeshBuilder::Sphere(0.5f, 12)));
    frame.camera.position = {0, 1, 10};  // looks along -z
    frame.light.shadows = false;
  }
  // A box or ball of this size at this centre.
  size_t Add(MeshId mesh, Vec3 at, Vec3 size, Color color = {}) {
    frame.meshes.push_back({mesh, Mat4::TRS(at, Quat(), size), color, true});
    return frame.meshes.size() - 1;
  }
  const ScenePlanner::Visible* Seen(size_t index) const {
    for (const auto& v : planner.visible())
      if (v.index == index) return &v;
    return nullptr;
  }
  void Plan(bool shadows = false) {
    stats = {};
    planner.Plan(frame, width, height, true, shadows, kMapSize, stats);
  }
  // The pixel (GL's bottom-up rows) where a world point lands.
  Vec2 Pixel(Vec3 p) const {
    const Mat4& m = planner.viewProj();
    float c[4];
    for (int row = 0; row < 4; ++row) c[row] = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3);
    return {(c[0] / c[3] * 0.5f + 0.5f) * width, (c[1] / c[3] * 0.5f + 0.5f) * height};
  }
  bool OnScreen(Vec2 px) const { return px.x >= 0 && px.y >= 0 && px.x <= width && px.y <= height; }
  // The riding scene's view and sun, over grass too big to cast.
  size_t RidingView() {
    frame = {};
    frame.camera.position = {0, 4, 11};
    frame.camera.rotation = Quat::Euler(-15, 0, 0);
    frame.light.direction = Quat::Euler(-50, -30, 0) * Vec3::Forward();
    return Add(kBox, {0, -1.5f, -5}, {200, 1, 60});
  }
  // Where the light through a caster's vertices lands first on these boxes, and on which.
  struct Landing {
    Vec3 at;
    size_t box = 0;
  };
  std::vector<Landing> Landings(size_t caster, const std::vector<size_t>& boxes) const;
  float Row(Vec3 p) const { return Pixel(p).y; }

  static constexpr int kMapSize = 512;
  int width = kW, height = kH;
  ScenePlanner planner;
  RenderFrame frame;
  RenderStats stats;
};

TEST_F(ScenePlannerTest, KeepsWhatIsInViewNearToFarWithTheFogItNeeds) {
  frame.sky.fogStart = 30;
  size_t far = Add(kBall, {0, 1, -40}, {2, 2, 2});         // wholly past the fog's start
  size_t across = Add(kBall, {0, 1, -20}, {2, 2, 2});      // 30 m from the eye: across it
  size_t near = Add(kBall, {1, 1, 5}, {1, 1, 1});
  size_t behind = Add(kBall, {0, 1, 20}, {1, 1, 1});       // behind the eye
  size_t aside = Add(kBall, {200, 1, 0}, {1, 1, 1});       // far outside the view
  size_t clear = Add(kBall, {0, 1, 0}, {1, 1, 1}, {1, 1, 1, 0});  // fully see-through
  frame.meshes.push_back({0, Mat4::TRS({0, 1, 0}, Quat(), {1, 1, 1}), {}, true});  // no mesh
  frame.meshes.push_back({7, Mat4::TRS({0, 1, 0}, Quat(), {1, 1, 1}), {}, true});  // an unknown one
  Plan();

  ASSERT_EQ(planner.visible().size(), 3u);
  EXPECT_EQ(planner.visible()[0].index, near);
  EXPECT_EQ(planner.visible()[1].index, across);
  EXPECT_EQ(planner.visible()[2].index, far);
  EXPECT_EQ(Seen(near)->fog, ScenePlanner::kNoFog);
  EXPECT_EQ(Seen(across)->fog, ScenePlanner::kFogPixel);
  EXPECT_EQ(Seen(far)->fog, ScenePlanner::kFogVertex);
  for (size_t gone : {behind, aside, clear}) EXPECT_EQ(Seen(gone), nullptr) << gone;

  // A dropped mesh is no longer drawn; its id may come back with another extent.
  planner.DropExtent(kBall);
  Plan();
  EXPECT_TRUE(planner.visible().empty());
}

TEST_F(ScenePlannerTest, CutsOnlyRowsThatANearerBoxCoversAcrossTheWholeWidth) {
  // A wide low wall 5 m ahead; a tall box behind it, a ball in front of it.
  size_t wall = Add(kBox, {0, -4, 3}, {40, 10, 1});  // top at y = 1, the eye's height, below the view
  size_t tall = Add(kBox, {0, 2, -5}, {2, 6, 2});
  size_t front = Add(kBall, {0, 0.5f, 6}, {1, 1, 1});
  Plan();

  ASSERT_NE(Seen(tall), nullptr);
  const float bottom = Row({0, -1, -4}), wallTop = Row({0, 1, 3.5f});  // the tall box's nearest low corner
  const int cut = Seen(tall)->cutY;
  EXPECT_GT(cut, static_cast<int>(bottom)) << "the wall hides the tall box's lower rows";
  EXPECT_LE(cut, static_cast<int>(wallTop)) << "nothing above the wall's top edge is left out";
  EXPECT_EQ(Seen(front)->cutY, 0) << "the ball is nearer than the wall";
  EXPECT_EQ(Seen(wall)->cutY, 0) << "a box never hides itself";
  EXPECT_GT(stats.cutPixels, 0);
  EXPECT_EQ(stats.meshesHidden, 0);
  EXPECT_GT(planner.RowsCoveredFromBottom(kW), 0) << "no sky below the wall's top";

  // Narrower than the tall box's screen width: it covers no row across it.
  frame.meshes[wall].world = Mat4::TRS({0, -4, 3}, Quat(), {1, 10, 1});
  Plan();
  EXPECT_EQ(Seen(tall)->cutY, 0);
  EXPECT_EQ(planner.RowsCoveredFromBottom(kW), 0);

  // A wall filling the view hides all of the box behind it.
  frame.meshes[wall].world = Mat4::TRS({0, 1, 3}, Quat(), {60, 40, 1});
  Plan();
  EXPECT_GE(Seen(tall)->cutY, kH);
  EXPECT_EQ(stats.meshesHidden, 1);

  // Turned off, nothing is cut.
  planner.SetCutHidden(false);
  Plan();
  EXPECT_EQ(Seen(tall)->cutY, 0);
  EXPECT_EQ(stats.meshesHidden, 0);
}

TEST_F(ScenePlannerTest, SeeThroughAndTurnedBoxesHideNothing) {
  size_t tall = Add(kBox, {0, 2, -5}, {2, 6, 2});
  size_t wall = Add(kBox, {0, 1, 3}, {60, 40, 1}, {1, 1, 1, 0.5f});
  Plan();
  EXPECT_EQ(Seen(tall)->cutY, 0) << "a see-through wall";
  frame.meshes[wall].color = {};
  // Sheared: its faces are no longer the box's planes.
  Mat4 shear = Mat4::TRS({0, 1, 3}, Quat(), {60, 40, 1});
  shear.m[4] = 0.5f;
  frame.meshes[wall].world = shear;
  Plan();
  EXPECT_EQ(Seen(tall)->cutY, 0) << "a sheared wall";
}

TEST_F(ScenePlannerTest, AWideFlatBoxUnderTheGrassIsLeftOutOnlyWhereTheGrassHidesIt) {
  // A deep floor far wider than the view: its bounding sphere reaches past
  // the grass, but every point of it lies under the grass's bottom face.
  struct Case {
    const char* what;
    Vec3 grassSize;
    float floorY;
    bool hidden;
  };
  const Case cases[] = {
      {"deep under wide grass", {200, 1, 60}, -30, true},
      {"the grass too narrow to hide it", {4, 1, 60}, -30, false},
      {"it reaches up through the grass", {200, 1, 60}, -1.2f, false},
  };
  for (const Case& c : cases) {
    RidingView();
    frame.meshes[0].world = Mat4::TRS({0, -1.5f, -5}, Quat(), c.grassSize);
    size_t floor = Add(kBox, {0, c.floorY, 0}, {800, 1, 60});
    Plan();
    ASSERT_NE(Seen(floor), nullptr) << c.what;
    // Its far top edge is its highest row on screen; the grass's far edge the
    // highest it hides.
    const int cut = Seen(floor)->cutY;
    if (c.hidden) {
      EXPECT_GT(cut, Row({0, c.floorY + 0.5f, -30})) << c.what;
      EXPECT_LE(cut, Row({0, -1, -35})) << c.what;
    } else {
      EXPECT_EQ(cut, 0) << c.what;
    }
  }
}

TEST_F(ScenePlannerTest, AMeshHidesWhatLiesBehindOnlyThroughTheBoundsFacesItDrawsWhole) {
  using B = MeshBuilder;
  MeshData halfFront = B::Box({1, 1, 1});  // the +z quad comes first: drop its second triangle
  halfFront.indices.erase(halfFront.indices.begin() + 3, halfFront.indices.begin() + 6);
  MeshData inward = B::Box({1, 1, 1});
  for (size_t t = 0; t + 2 < inward.indices.size(); t += 3) std::swap(inward.indices[t + 1], inward.indices[t + 2]);
  struct Case {
    const char* what;
    MeshData mesh;
    unsigned faces;
  };
  const Case cases[] = {
      {"a box", B::Box({2, 1, 3}), B::kBoxAllFaces},
      {"a box without its top", B::Box({2, 1, 3}, B::kBoxAllFaces & ~B::kBoxPosY), B::kBoxAllFaces & ~B::kBoxPosY},
      {"half a front face", halfFront, B::kBoxAllFaces & ~B::kBoxPosZ},
      {"wound inwards", inward, 0},
      {"a ball", B::Sphere(0.5f, 12), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MeshExtent::Of(c.mesh).faces, c.faces) << c.what;

  // Grass without its top hides nothing from above; without its bottom it
  // still hides the deep floor under it.
  constexpr MeshId kOpen = 3;
  for (unsigned left : {B::kBoxPosY, B::kBoxNegY}) {
    planner.SetExtent(kOpen, MeshExtent::Of(B::Box({1, 1, 1}, B::kBoxAllFaces & ~left)));
    RidingView();
    frame.meshes[0].mesh = kOpen;
    size_t floor = Add(kBox, {0, -30, 0}, {800, 1, 60});
    Plan();
    ASSERT_NE(Seen(floor), nullptr);
    if (left == B::kBoxPosY) EXPECT_EQ(Seen(floor)->cutY, 0) << "no top";
    else EXPECT_GT(Seen(floor)->cutY, Row({0, -29.5f, -30})) << "no bottom";
  }
}

TEST_F(ScenePlannerTest, ShadowCastersTheirDigestAndWhereTheirShadowsFall) {
  frame.light.shadows = true;
  frame.light.direction = {0, -1, -0.2f};  // a high sun
  size_t ground = Add(kBox, {0, -0.5f, 0}, {60, 1, 60});  // too big to cast
  size_t bike = Add(kBall, {0, 1, 2}, {1, 1, 1});
  size_t ghost = Add(kBall, {2, 1, 2}, {1, 1, 1}, {1, 1, 1, 0.3f});  // faint: casts none
  size_t marker = Add(kBall, {-2, 1, 2}, {1, 1, 1});
  frame.meshes[marker].castShadow = false;
  size_t distant = Add(kBall, {0, 1, -300}, {1, 1, 1});  // beyond the light's box
  Plan(true);

  EXPECT_EQ(planner.casters(), std::vector<uint32_t>{static_cast<uint32_t>(bike)});
  EXPECT_EQ(stats.shadowCasters, 1);
  (void)ground, (void)ghost, (void)distant;
  // The ground right under the bike is inside the ground's own rects, where its shadow is looked for.
  const auto groundAt = std::find_if(planner.receivers().begin(), planner.receivers().end(),
                                     [&](const auto& rc) { return rc.index == ground; });
  ASSERT_NE(groundAt, planner.receivers().end()) << "the ground receives";
  ASSERT_EQ(groundAt->rects, 1u);
  const auto& r = planner.shadowRects()[groundAt->firstRect];
  const Vec2 under = Pixel({0, 0, 2});
  const float x = under.x, y = under.y;
  EXPECT_TRUE(x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) << x << "," << y;
  // ... and the rect is about the shadow, not the ground's whole screen.
  EXPECT_LT((r.x1 - r.x0) * (r.y1 - r.y0), width * height / 20.f);
  for (const auto& rc : planner.receivers()) EXPECT_NE(rc.index, marker) << "no shadow reaches the marker";
  EXPECT_GT(planner.shadowBias(), 0.f);

  // The digest: the same frame, the same map; a caster moved, another.
  const uint64_t key = planner.shadowKey();
  Plan(true);
  EXPECT_EQ(planner.shadowKey(), key);
  frame.meshes[bike].world = Mat4::TRS({0.1f, 1, 2}, Quat(), {1, 1, 1});
  Plan(true);
  EXPECT_NE(planner.shadowKey(), key);

  // Without shadows there are no casters, rects or receivers.
  Plan(false);
  EXPECT_TRUE(planner.casters().empty());
  EXPECT_TRUE(planner.shadowRects().empty());
  EXPECT_TRUE(planner.receivers().empty());
}


// The nearest box along a ray (a box mesh is the unit cube scaled, turned and moved).
bool FirstHit(const RenderFrame& frame, const std::vector<size_t>& boxes, size_t caster, Vec3 from, Vec3 along,
              Vec3& hit, size_t& onBox) {
  float best = 1e30f;
  for (size_t b : boxes) {
    if (b == caster) continue;
    Mat4 inv = frame.meshes[b].world.Inverse();
    Vec3 o = inv.TransformPoint(from), d = inv.TransformDir(along);
    float t0 = 0, t1 = 1e30f;
    bool misses = false;
    for (int k = 0; k < 3 && !misses; ++k) {
      float ok = k == 0 ? o.x : k == 1 ? o.y : o.z, dk = k == 0 ? d.x : k == 1 ? d.y : d.z;
      if (std::fabs(dk) < 1e-9f) {
        misses = std::fabs(ok) > 0.5f;
        continue;
      }
      float a = (-0.5f - ok) / dk, c = (0.5f - ok) / dk;
      t0 = std::max(t0, std::min(a, c));
      t1 = std::min(t1, std::max(a, c));
      misses = t0 > t1;
    }
    if (!misses && t0 < best) best = t0, onBox = b;
  }
  if (best == 1e30f) return false;
  hit = from + along * best;
  return true;
}

std::vector<ScenePlannerTest::Landing> ScenePlannerTest::Landings(size_t caster, const std::vector<size_t>& boxes) const {
  static const MeshData ball = MeshBuilder::Sphere(0.5f, 12), box = MeshBuilder::Box({1, 1, 1});
  std::vector<Landing> out;
  const MeshDraw& d = frame.meshes[caster];
  for (const MeshVertex& v : (d.mesh == kBall ? ball : box).vertices) {
    Landing l;
    if (FirstHit(frame, boxes, caster, d.world.TransformPoint(v.position), frame.light.direction.Normalized(), l.at, l.box))
      out.push_back(l);
  }
  return out;
}

TEST_F(ScenePlannerTest, EveryShadowOnScreenLiesInsideTheRectsDrawnWithShadows) {
  struct Piece {
    MeshId mesh;
    Vec3 at, size;
    float tilt = 0;  // degrees about z
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;  // the first lies on the grass
  };
  const Case cases[] = {
      // A crown over its trunk: the trunk's top is under the crown, yet most
      // of the crown's shadow falls past it onto the grass.
      {"tree", {{kBox, {-2, 1.5f, -6}, {0.4f, 3, 0.4f}}, {kBall, {-2, 3.9f, -6}, {2.4f, 2.4f, 2.4f}}}},
      // A bike where two slabs of the track meet: neither alone is under all of it.
      {"joint", {{kBox, {-4, -0.5f, 0}, {8, 1, 6}}, {kBox, {4, -0.5f, 0}, {8, 1, 6}},
                 {kBall, {0, 0.8f, 0}, {1.6f, 1.6f, 0.8f}}}},
      // Over a ramp down along the light: its bounds' top is above most of its slope.
      {"ramp", {{kBox, {0, 0.2f, 0}, {10, 1, 6}, -12}, {kBall, {1, 3.2f, 0}, {1.6f, 1.6f, 0.8f}}}},
      // Half over a step: the rest of the shadow falls to the grass below it.
      {"step", {{kBox, {-3, 0.5f, 0}, {4, 1, 6}}, {kBall, {-1, 2.5f, 0}, {1.6f, 1.6f, 0.8f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<size_t> boxes{RidingView()};
    std::vector<size_t> casters;
    for (const Piece& p : c.pieces) {
      frame.meshes.push_back({p.mesh, Mat4::TRS(p.at, Quat::AngleAxis(p.tilt, {0, 0, 1}), p.size), {}, true});
      (p.mesh == kBox ? boxes : casters).push_back(frame.meshes.size() - 1);
      if (p.mesh == kBox && p.size.y > 2) casters.push_back(frame.meshes.size() - 1);  // the trunk casts too
    }
    Plan(true);
    int inView = 0;
    for (size_t ci : casters)
      for (const Landing& l : Landings(ci, boxes)) {
        const Vec3 hit = l.at;
        Vec2 px = Pixel(hit);
        if (!OnScreen(px)) continue;
        ++inView;
        // Inside a rect of the box it lands on: only there is that box drawn with the map.
        bool inside = false;
        for (const auto& rc : planner.receivers())
          for (uint32_t k = rc.firstRect; k < rc.firstRect + rc.rects && rc.index == l.box; ++k) {
            const auto& r = planner.shadowRects()[k];
            inside = inside || (px.x >= r.x0 - 0.5f && px.x <= r.x1 + 0.5f && px.y >= r.y0 - 0.5f && px.y <= r.y1 + 0.5f);
          }
        EXPECT_TRUE(inside) << "caster " << ci << " lands on box " << l.box << " at (" << hit.x << ", " << hit.y << ", "
                            << hit.z << "), pixel " << px.x << "," << px.y;
        if (!inside) break;
      }
    EXPECT_GT(inView, 20) << "the shadows are in view";
  }
}


TEST_F(ScenePlannerTest, TheLightsMapHoldsEveryShadowInViewWholeOrLeavesItOut) {
  // A row of trees behind the track, across a 21:9 view and beyond it.
  struct Case {
    const char* name;
    int width;
    float camZ;  // further back shows more of the row
  };
  for (const Case& c : {Case{"16:9", 320, 11}, Case{"21:9", 420, 11}, Case{"21:9 pulled back", 420, 16}}) {
    SCOPED_TRACE(c.name);
    width = c.width;
    std::vector<size_t> boxes{RidingView()};
    frame.camera.position.z = c.camZ;
    std::vector<size_t> trees;
    for (float x = -60; x <= 60; x += 4) {
      boxes.push_back(Add(kBox, {x, 0.5f, -9}, {0.4f, 3, 0.4f}));
      trees.push_back(boxes.back());
      trees.push_back(Add(kBall, {x, 2.4f, -9}, {2.4f, 2.4f, 2.4f}));
    }
    Plan(true);
    const float edge = 1.f - 3.f / kMapSize;  // the far ring and a texel's blur
    int whole = 0;
    for (size_t t : trees) {
      const std::vector<Landing> landings = Landings(t, boxes);
      if (std::none_of(landings.begin(), landings.end(), [&](const Landing& l) { return OnScreen(Pixel(l.at)); })) continue;
      const auto& casters = planner.casters();
      if (std::find(casters.begin(), casters.end(), t) == casters.end()) {
        // Left out: only past the shadow distance.
        Vec3 at = frame.meshes[t].world.TransformPoint({});
        EXPECT_GT((at - frame.camera.position).Length(), frame.light.shadowDistance) << "tree at x " << at.x;
        continue;
      }
      ++whole;
      const MeshData shape = frame.meshes[t].mesh == kBall ? MeshBuilder::Sphere(0.5f, 12) : MeshBuilder::Box({1, 1, 1});
      for (const MeshVertex& v : shape.vertices) {
        Vec3 p = planner.lightViewProj().TransformPoint(frame.meshes[t].world.TransformPoint(v.position));
        ASSERT_TRUE(std::fabs(p.x) <= edge && std::fabs(p.y) <= edge)
            << "the shadow of the tree at x " << frame.meshes[t].world.TransformPoint({}).x << " is cut";
      }
    }
    EXPECT_GT(whole, 10);
  }
}

}  // namespace
TEST_F(ScenePlannerTest, ClosedConvexMeshesHoldTheBallTheirNearestFaceAllows) {
  MeshData open = MeshBuilder::Box({1, 1, 1}, MeshBuilder::kBoxAllFaces & ~MeshBuilder::kBoxPosY);
  MeshData inward = MeshBuilder::Sphere(0.5f, 24);
  for (size_t t = 0; t + 2 < inward.indices.size(); t += 3) std::swap(inward.indices[t + 1], inward.indices[t + 2]);
  const Vec2 ramp[] = {{0, 0}, {4, 0}, {4, 1.5f}, {3, 1.4f}, {2, 1.f}, {1, 0.4f}};  // concave
  struct Case {
    const char* what;
    MeshData mesh;
    float lo, hi;
  };
  const Case cases[] = {
      {"a ball", MeshBuilder::Sphere(0.5f, 24), 0.48f, 0.5f},
      {"a box", MeshBuilder::Box({2, 1, 3}), 0.5f, 0.5f},
      {"an open box", open, 0, 0},
      {"wound inwards", inward, 0, 0},
      {"a concave ramp", MeshBuilder::Extrusion(ramp, 2), 0, 0},
  };
  for (const Case& c : cases) {
    float r = MeshExtent::Of(c.mesh).innerRadius;
    EXPECT_GE(r, c.lo - 1e-4f) << c.what;
    EXPECT_LE(r, c.hi + 1e-4f) << c.what;
  }
}

TEST_F(ScenePlannerTest, TheSkyIsLeftOutOnlyWhereBoxesAndHillsCloseEveryPixelOfTheRow) {
  width = 640, height = 360;
  planner.SetExtent(kBall, MeshExtent::Of(MeshBuilder::Sphere(0.5f, 24)));
  const float inner = planner.Extent(kBall)->innerRadius;
  // Every pixel centre on the rows left out meets a box or a hill's ball.
  auto closed = [&](int rows) {
    const Mat4 inv = planner.viewProj().Inverse();
    std::vector<size_t> boxes;
    for (size_t i = 0; i < frame.meshes.size(); ++i)
      if (frame.meshes[i].mesh == kBox) boxes.push_back(i);
    for (int y = 0; y < rows; y += 3)
      for (int x = 0; x < width; x += 7) {
        float nx = (x + 0.5f) / width * 2 - 1, ny = (y + 0.5f) / height * 2 - 1;
        Vec3 from = inv.TransformPoint({nx, ny, -1}), to = inv.TransformPoint({nx, ny, 1});
        Vec3 along = (to - from).Normalized(), hit;
        size_t on = 0;
        if (FirstHit(frame, boxes, SIZE_MAX, from, along, hit, on)) continue;
        bool ball = false;
        for (const MeshDraw& d : frame.meshes) {
          if (d.mesh != kBall) continue;
          Vec3 c = d.world.TransformPoint({}), oc = c - from;
          float scale = 1e30f;
          for (int k = 0; k < 3; ++k)
            scale = std::min(scale, Vec3{d.world.at(0, k), d.world.at(1, k), d.world.at(2, k)}.Length());
          float r = inner * scale, t = oc.Dot(along);
          ball = ball || (t > 0 && (oc - along * t).SqrLength() < r * r);
        }
        if (!ball) return ::testing::AssertionFailure() << "pixel " << x << "," << y << " sees the sky";
      }
    return ::testing::AssertionSuccess();
  };
  struct Case {
    const char* what;
    float spacing, scaleY, z;
    bool more;  // many rows above the boxes' own
  };
  const Case cases[] = {
      {"overlapping hills", 38, 1, -95, true},
      {"hills with gaps between them", 90, 1, -95, false},
      {"squashed hills (no longer balls)", 38, 0.8f, -95, false},
      {"hills past the far plane", 38, 1, -2000, false},
  };
  for (const Case& c : cases) {
    RidingView();
    frame.camera.farZ = 1000;
    Plan();
    const int boxesOnly = planner.RowsCoveredFromBottom(width);
    for (int i = -8; i <= 8; ++i) Add(kBall, {i * c.spacing, -8, c.z}, {60, 60 * c.scaleY, 60});
    Plan();
    const int rows = planner.RowsCoveredFromBottom(width);
    EXPECT_GT(boxesOnly, 0) << c.what;
    if (c.more) EXPECT_GT(rows, boxesOnly + 20) << c.what;
    else EXPECT_LE(rows, boxesOnly + 2) << c.what;  // the boxes' own row of margin, at most
    EXPECT_TRUE(closed(rows)) << c.what;
  }
}

}  // namespace bw
