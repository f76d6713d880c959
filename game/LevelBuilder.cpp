#include "game/LevelBuilder.hpp"

#include <algorithm>

#include "game/Checkpoint.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Hinge.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ScenePlanner.hpp"
#include "platform/render/ShapeVisual.hpp"

namespace {

using bw::Color;
using bw::GameObject;
using bw::Vec3;

constexpr float kPostWidth = 0.25f;    // metres
constexpr float kBannerHeight = 0.6f;  // metres
const Color kPostColor = Color::FromBytes(0x3a, 0x3a, 0x44);
// A gate counts a bike passing at any height it can jump to, not only
// between its posts: its volume reaches this high above its base.
constexpr float kGateReach = 40.f;     // metres
// Drivable ground reads apart from the meadow: a tread in the piece's own
// colour over a much darker body, and a bright lip along the edge facing the
// camera, thick enough to read as the riding line at any zoom.
constexpr float kTread = 0.14f;        // metres
constexpr float kLip = 0.16f;          // metres
constexpr float kBodyShade = 0.36f;    // the body's share of the piece's colour
constexpr float kLipWhite = 0.85f;     // how far the lip is taken towards white

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Towards(Color c, Color to, float t) {
  return {c.r + (to.r - c.r) * t, c.g + (to.g - c.g) * t, c.b + (to.b - c.b) * t, c.a};
}

bw::ShapeVisual& AddVisual(GameObject& o, bw::VisualShape shape, Vec3 size, Color color, Vec3 offset = {}) {
  auto& v = o.AddComponent<bw::ShapeVisual>();
  v.shape = shape;
  v.color = color;
  v.offset = offset;
  if (shape == bw::VisualShape::Cylinder) {
    // Logs and pipes lie across the track, along z.
    v.axis = 2;
    v.size = {size.x, size.z, size.x};
  } else {
    v.size = size;
  }
  return v;
}

void AddSolid(GameObject& o, const LevelPiece& p) {
  switch (p.shape) {
    case bw::VisualShape::Cylinder: bw::Collider::AddCylinder(o, p.size.x / 2, p.size.z, 2); break;
    case bw::VisualShape::Sphere: bw::Collider::AddSphere(o, p.size.x / 2); break;
    default: bw::Collider::AddBox(o, p.size); break;
  }
}

// A gate's origin is where a bike stands when it respawns there; the volume,
// posts and banner are placed from its base.
void BuildGate(bw::Engine& e, GameObject& gate, const LevelPiece& p) {
  const float lift = LevelBuilder::kBikeLift;
  gate.transform().SetLocalPosition(p.position + Vec3{0, lift, 0});
  const float reach = std::max(p.size.y, kGateReach);
  auto& volume = bw::Collider::AddBox(gate, {p.size.x, reach, p.size.z}, {0, reach / 2 - lift, 0});
  volume.isTrigger = true;

  const float halfDepth = p.size.z / 2;
  for (int side = -1; side <= 1; side += 2) {
    GameObject& post = e.CreateObject("Post", &gate.transform());
    post.transform().SetLocalPosition({0, p.size.y / 2 - lift, side * halfDepth});
    AddVisual(post, bw::VisualShape::Box, {kPostWidth, p.size.y, kPostWidth}, kPostColor);
  }
  GameObject& banner = e.CreateObject("Banner", &gate.transform());
  banner.transform().SetLocalPosition({0, p.size.y - kBannerHeight / 2 - lift, 0});
  bw::ShapeVisual& look = AddVisual(banner, bw::VisualShape::Box, {kPostWidth, kBannerHeight, p.size.z}, p.color);
  if (p.tag == "Checkpoint") gate.AddComponent<Checkpoint>().objectToChangeColor = &look;
}

bw::MeshRenderer& AddBox(GameObject& o, Vec3 size, Color color, Vec3 offset = {}) {
  auto& m = o.AddComponent<bw::MeshRenderer>();
  m.shape = bw::MeshShape::Box;
  m.size = size;
  m.color = color;
  m.offset = offset;
  return m;
}

void AddGroundLook(GameObject& o, const LevelPiece& p) {
  const float tread = std::min(kTread, p.size.y / 2);
  const Color bodyColor = Shade(p.color, kBodyShade);
  // A piece that casts a shadow keeps its body whole: the light's map is
  // drawn from the body's faces too.
  if (std::max({p.size.x, p.size.y, p.size.z}) <= bw::ScenePlanner::kShadowCasterSize) {
    AddBox(o, p.size, bodyColor);
  } else {
    // The tread closes the body's top from every side, so the body has none:
    // that face lost the depth test under the tread over much of the screen.
    bw::MeshData body = bw::MeshBuilder::Box(p.size, bw::MeshBuilder::kBoxAllFaces & ~bw::MeshBuilder::kBoxPosY);
    std::vector<Vec3> corners;
    corners.reserve(body.vertices.size());
    for (const bw::MeshVertex& v : body.vertices) corners.push_back(v.position);
    auto& look = o.AddComponent<bw::MeshRenderer>();
    look.SetTriangles(std::move(corners), std::move(body.indices));
    look.color = bodyColor;
  }
  AddBox(o, {p.size.x, tread, p.size.z + 0.02f}, p.color, {0, (p.size.y - tread) / 2 + 0.005f, 0});
  AddBox(o, {p.size.x, kLip, kLip}, Towards(p.color, {1, 1, 1, 1}, kLipWhite),
         {0, p.size.y / 2 - kLip / 2 + 0.01f, p.size.z / 2 + 0.01f});
}

// A plank on a hinge at its centre, held to the world; it turns `swing`
// degrees either side of level and starts at its own angle.
void MakeSeesaw(GameObject& o, const LevelPiece& p) {
  auto& body = o.AddComponent<bw::RigidBody>();
  body.mass = p.mass;
  body.angularDrag = 0.5f;
  body.SetFreeze({false, false, true}, {true, true, false});
  auto& hinge = o.AddComponent<bw::Hinge>();
  hinge.axis = {0, 0, 1};
  hinge.useLimits = true;
  // Limits count from the pose it is built in, the world's turn relative to the plank's.
  hinge.minAngle = p.angle - p.swing;
  hinge.maxAngle = p.angle + p.swing;
}

}  // namespace

GameObject& LevelBuilder::Build(bw::Engine& e, const LevelData& level) {
  bw::Engine::ConstructionScope scope(e);
  GameObject& root = e.CreateObject("Level " + level.name);
  int gates = 0;
  for (size_t i = 0; i < level.pieces.size(); ++i) {
    const LevelPiece& p = level.pieces[i];
    std::string name = p.tag == "Untagged" ? "Scenery" : p.tag;
    if (p.tag == "Checkpoint") name.append(1, ' ').append(std::to_string(++gates));
    GameObject& o = e.CreateObject(name, &root.transform());
    o.SetTag(p.tag);
    o.transform().SetLocalRotation(bw::Quat::AngleAxis(p.angle, {0, 0, 1}));
    if (p.tag == "Checkpoint" || p.tag == "Finish") {
      BuildGate(e, o, p);
      continue;
    }
    o.transform().SetLocalPosition(p.position);
    if (p.tag == "Ground" && p.shape == bw::VisualShape::Box) AddGroundLook(o, p);
    else AddVisual(o, p.shape, p.size, p.color);
    if (p.tag != "Untagged") AddSolid(o, p);
    if (p.mass > 0 && p.tag != "Untagged") MakeSeesaw(o, p);
  }
  return root;
}

bw::Prefab LevelBuilder::LevelPrefab(int index) {
  return bw::Prefab("level" + std::to_string(index),
                    [index](bw::Engine& e) -> GameObject& { return Build(e, LevelLibrary::Load(index)); });
}
