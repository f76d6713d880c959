/*
 * Lays out a short track in code and registers it as a scene. Pieces stand along world x, with the
 * riding line at z 0 and the ground's top at y 0. Ground, ramps and obstacle share one block
 * helper, which gives an object its tag, a triangle-mesh collider and a visual of the same size,
 * while gates and the finish are trigger boxes with posts. The build chains the ramps by computing
 * where each surface ends, and adds the bike last.
 */
#include "game/TestTrack.hpp"

#include <cmath>

#include "game/BikeFactory.hpp"
#include "game/Checkpoint.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/SmoothFollow.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/ShapeVisual.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DirectionalLight.hpp"

using namespace bw;

namespace {

const Color kGrass{0.36f, 0.55f, 0.28f, 1};
const Color kDirt{0.62f, 0.47f, 0.32f, 1};
const Color kPost{0.9f, 0.9f, 0.9f, 1};

ShapeVisual& Visual(GameObject& o, Vec3 size, Color c, Vec3 offset = {}) {
  auto& v = o.AddComponent<ShapeVisual>();
  v.shape = VisualShape::Box;
  v.size = size;
  v.color = c;
  v.offset = offset;
  return v;
}

// Static blocks collide as triangle meshes: contacts and rays on long boxes
// lose precision, triangles do not.
void AddBlockMesh(GameObject& o, Vec3 size, float friction) {
  Vec3 h = size * 0.5f;
  std::vector<Vec3> v;
  // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 is (+x, -y, +z).
  // The quad table depends on this numbering.
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  // Outward-facing quads as vertex index quadruples.
  const int quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  std::vector<uint32_t> idx;
  // Corners a, b, c, d become triangles a-b-c and a-c-d, which keep the quad's winding, so both
  // still face outward.
  for (auto& q : quads) idx.insert(idx.end(), {uint32_t(q[0]), uint32_t(q[1]), uint32_t(q[2]), uint32_t(q[0]), uint32_t(q[2]), uint32_t(q[3])});
  Collider::AddMesh(o, std::move(v), std::move(idx)).friction = friction;
}

GameObject& Block(Engine& e, const char* name, const char* tag, Vec3 center, Vec3 size, Color c, float angleDeg = 0) {
  GameObject& o = e.CreateObject(name);
  o.SetTag(tag);
  o.transform().SetPositionAndRotation(center, Quat::AngleAxis(angleDeg, {0, 0, 1}));
  AddBlockMesh(o, size, 1.f);  // grippy dirt
  Visual(o, size, c);
  return o;
}

}  // namespace

// The centre sits half the thickness down, which puts the riding surface at y 0.
GameObject& TestTrack::AddGround(Engine& e, float fromX, float toX) {
  return Block(e, "Ground", "Ground", {(fromX + toX) / 2, -0.5f, 0}, {toX - fromX, 1, 8}, kGrass);
}

// `x`, `y` is where the upper surface starts and `length` runs along the incline; a negative angle
// goes downhill. The block's centre is the surface's midpoint moved half the thickness back along
// the normal. For 4 m at 10 degrees from (0, 0) the midpoint is (1.97, 0.35) and the centre (2.06,
// -0.15).
GameObject& TestTrack::AddSlope(Engine& e, const char* name, float x, float y, float length, float angleDeg) {
  const float thick = 1.f, a = angleDeg * kDeg2Rad;
  Vec3 top{x + length / 2 * std::cos(a), y + length / 2 * std::sin(a), 0};
  Vec3 center = top - Vec3{-std::sin(a), std::cos(a), 0} * (thick / 2);
  return Block(e, name, "Ground", center, {length, thick, 6}, kDirt, angleDeg);
}

GameObject& TestTrack::AddGate(Engine& e, const char* name, float x) {
  GameObject& g = e.CreateObject(name);
  g.SetTag("Checkpoint");
  g.transform().SetPosition({x, 0, 0});
  auto& trigger = Collider::AddBox(g, {1, 4, 6}, {0, 2, 0});
  trigger.isTrigger = true;
  Visual(g, {0.2f, 3.2f, 0.2f}, kPost, {0, 1.6f, -2.6f});
  Visual(g, {0.2f, 3.2f, 0.2f}, kPost, {0, 1.6f, 2.6f});
  GameObject& banner = e.CreateObject("Banner", &g.transform());
  banner.transform().SetLocalPosition({0, 3.3f, 0});
  auto& marker = Visual(banner, {0.3f, 0.4f, 5.4f}, {0.95f, 0.3f, 0.2f, 1});
  auto& cp = g.AddComponent<Checkpoint>();
  cp.objectToChangeColor = &marker;
  return g;
}

GameObject& TestTrack::AddObstacle(Engine& e, float x, float height) {
  return Block(e, "Obstacle", "Obstacles", {x, height / 2, 0}, {1, height, 4}, {0.55f, 0.15f, 0.15f, 1});
}

GameObject& TestTrack::AddFinish(Engine& e, float x) {
  GameObject& f = e.CreateObject("Finish");
  f.SetTag("Finish");
  f.transform().SetPosition({x, 0, 0});
  auto& t = Collider::AddBox(f, {1, 5, 8}, {0, 2.5f, 0});
  t.isTrigger = true;
  Visual(f, {0.2f, 4.2f, 0.2f}, kPost, {0, 2.1f, -3});
  Visual(f, {0.2f, 4.2f, 0.2f}, kPost, {0, 2.1f, 3});
  // Six 1 m panels, centred from z -2.5 to 2.5, fill the span between the posts, alternating white
  // and black.
  for (int i = 0; i < 6; ++i)
    Visual(f, {0.3f, 0.6f, 1.f}, i % 2 ? Color{0.05f, 0.05f, 0.05f, 1} : Color{1, 1, 1, 1}, {0, 4.2f, -2.5f + i});
  return f;
}

GameObject& TestTrack::AddFinalPlane(Engine& e) {
  GameObject& o = e.CreateObject("FinalPlane");
  o.SetTag("FinalPlane");
  o.transform().SetPosition({0, -30, 0});
  Collider::AddBox(o, {2000, 1, 2000});
  return o;
}

// No target is set here, and the follow does nothing without one, so until it gets one the camera
// stays where it is placed.
GameObject& TestTrack::AddCamera(Engine& e) {
  GameObject& cam = e.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 2.5f, 8});
  auto& view = cam.AddComponent<Camera>();
  view.fieldOfView = 55;
  view.farClip = 600;
  auto& follow = cam.AddComponent<SmoothFollow>();
  follow.distance = 8.f;
  follow.height = 2.2f;
  follow.heightDamping = 3.f;
  follow.rotationDamping = 3.f;
  return cam;
}

void TestTrack::Build(Engine& e) {
  AddCamera(e);
  GameObject& sun = e.CreateObject("Sun");
  sun.transform().SetRotation(Quat::Euler(-50, -30, 0));
  sun.AddComponent<DirectionalLight>();
  BikeFactory::CreateFlipParticles(e);

  AddGround(e, -20, 260);
  AddFinalPlane(e);
  AddGate(e, "Checkpoint A", kGateA);
  // Kicker in two pitches so the bike is lifted, not slammed: 10 then 30 degrees, 4 m high.
  AddSlope(e, "Ramp Toe", kRampStart, 0, 4.f, 10);
  // The toe's surface ends 3.94 m along and 0.69 m up; starting the ramp exactly there leaves no
  // step between the two pitches.
  const float toeX = kRampStart + 4.f * std::cos(10 * kDeg2Rad), toeY = 4.f * std::sin(10 * kDeg2Rad);
  AddSlope(e, "Ramp", toeX, toeY, kKickerLength, kKickerAngle);
  const float lipX = toeX + kKickerLength * std::cos(kKickerAngle * kDeg2Rad);
  const float lipY = toeY + kKickerLength * std::sin(kKickerAngle * kDeg2Rad);
  // Fills under the lip, kept below the riding surface.
  Block(e, "Ramp Base", "Ground", {lipX - 0.3f, (lipY - 0.6f) / 2, 0}, {0.6f, lipY - 0.6f, 6}, kDirt);
  // Landing: a long gentle slope down from a table under its top end.
  const float landX = lipX + kLandingGap, landY = kLandingHeight;
  Block(e, "Landing Table", "Ground", {landX - 1.5f, landY / 2, 0}, {3, landY, 6}, kDirt);
  // Dividing the height by the sine gives the length that comes down exactly to y 0: a 2 m drop at
  // 30 degrees takes 4 m. The angle must not be 0.
  AddSlope(e, "Landing", landX, landY, landY / std::sin(kLandingAngle * kDeg2Rad), -kLandingAngle);
  AddGate(e, "Checkpoint B", kGateB);
  // This ramp ends about 5.2 m before the obstacle's centre and 1.1 m up, just above the
  // obstacle's 1 m top.
  AddSlope(e, "Kicker", kObstacle - 9.f, 0, 4.f, 16);
  AddObstacle(e, kObstacle, 1.f);
  AddFinish(e, kFinish);

  // No level run here: the detectors find no instance to report to.
  BikeFactory::Create(e, 1, 1, {0, 0.02f, 0});
}

static const SceneRegistrar kTestTrack(TestTrack::kSceneName, &TestTrack::Build);
