// Index: template loading, parts (bodies, colliders, visuals), the ragdoll
// rider, the bike recipe, creation helpers.
#include "game/BikeFactory.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/BodyTrigger.hpp"
#include "game/GostController.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/ObstacleDetection.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/FlexJoint.hpp"
#include "platform/physics/Hinge.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/ShapeVisual.hpp"

using namespace bw;
using nlohmann::json;

namespace {

// ---------------------------------------------------------------- templates

struct Templates {
  json bike;
  json riders;
};

std::map<std::string, std::shared_ptr<const Templates>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Templates>> c;
  return c;
}

bool ReadJson(const std::string& path, json& out) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("bike template: cannot open " + path);
    return false;
  }
  try {
    out = json::parse(in);
  } catch (const json::exception& e) {
    Log::Error("bike template: " + path + ": " + e.what());
    return false;
  }
  return true;
}

std::string BikePath(const std::string& dir, int n) { return dir + "/bike" + std::to_string(n) + ".json"; }

std::shared_ptr<const Templates> Load(const std::string& dir, int bikeNumber) {
  std::string path = BikePath(dir, bikeNumber);
  if (auto it = Cache().find(path); it != Cache().end()) return it->second;
  auto t = std::make_shared<Templates>();
  if (!ReadJson(path, t->bike) || !ReadJson(dir + "/riders.json", t->riders)) return nullptr;
  for (const char* key : {"frame", "rearFork", "rearWheel", "frontFork", "frontWheel", "seat", "controller"})
    if (!t->bike.contains(key) || !t->bike[key].is_object()) {
      Log::Error(std::string("bike template: ") + path + ": missing object \"" + key + "\"");
      return nullptr;
    }
  if (!t->riders.contains("skeleton") || !t->riders.contains("riders") || !t->riders["riders"].is_array()) {
    Log::Error("bike template: " + dir + "/riders.json: needs \"skeleton\" and a \"riders\" list");
    return nullptr;
  }
  Cache()[path] = t;
  return t;
}

Vec3 V3(const json& j, Vec3 fallback = {}) {
  if (!j.is_array() || j.size() < 2) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.f};
}
Color Col(const json& j, Color fallback = {1, 1, 1, 1}) {
  if (!j.is_array() || j.size() < 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.f};
}
float F(const json& j, const char* key, float fallback) { return j.contains(key) ? j[key].get<float>() : fallback; }

// ---------------------------------------------------------------- parts

void AddShape(GameObject& o, const json& c, const Quat& toLocal, Vec3 localOrigin) {
  std::string kind = c.value("shape", "box");
  Vec3 center = toLocal * (V3(c["center"]) - localOrigin);
  int axis = c.value("axis", 1);
  Collider* col;
  if (kind == "sphere") col = &Collider::AddSphere(o, F(c, "radius", 0.5f), center);
  else if (kind == "capsule") col = &Collider::AddCapsule(o, F(c, "radius", 0.1f), F(c, "height", 1.f), axis, center);
  else if (kind == "cylinder") col = &Collider::AddCylinder(o, F(c, "radius", 0.3f), F(c, "height", 0.2f), axis, center);
  else col = &Collider::AddBox(o, V3(c["size"], {1, 1, 1}), center);
  col->friction = F(c, "friction", 0.6f);
  col->isTrigger = c.value("trigger", false);
}

void AddVisual(GameObject& o, const json& v, Vec3 center, Quat rotation = {}) {
  auto& s = o.AddComponent<ShapeVisual>();
  s.shape = ShapeVisual::ShapeFromName(v.value("shape", "box"));
  s.size = V3(v["size"], {1, 1, 1});
  s.axis = v.value("axis", 1);
  s.offset = center;
  s.rotation = rotation;
  s.color = Col(v["color"]);
}

// A body part placed in bike coordinates; its colliders and visuals are
// given in bike coordinates too (centres relative to the part's position).
RigidBody& MakePart(Engine& e, const std::string& name, const json& j, Transform& parent, int layer) {
  GameObject& o = e.CreateObject(name, &parent);
  o.SetLayer(layer);
  Vec3 pos = V3(j["position"]);
  Quat rot = Quat::AngleAxis(F(j, "angle", 0), {0, 0, 1});
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalRotation(rot);
  auto& rb = o.AddComponent<RigidBody>();
  rb.mass = F(j, "mass", 1);
  rb.drag = F(j, "drag", 0);
  rb.angularDrag = F(j, "angularDrag", 0.05f);
  if (j.contains("centerOfMass")) {
    rb.useCenterOfMass = true;
    rb.centerOfMass = V3(j["centerOfMass"]);
  }
  Quat inv = rot.Inverse();
  for (const json& c : j.value("colliders", json::array())) AddShape(o, c, inv, {});
  for (const json& v : j.value("visuals", json::array())) AddVisual(o, v, inv * V3(v["center"]));
  return rb;
}

// Anchor of a joint at bike-coordinate point `at`, in the part's own frame.
Vec3 LocalAnchor(const RigidBody& part, Vec3 at) {
  const Transform& t = part.transform();
  return t.localRotation().Inverse() * (at - t.localPosition());
}

Hinge& AddHinge(RigidBody& owner, RigidBody* connected, Vec3 at, const json& j) {
  auto& h = owner.gameObject().AddComponent<Hinge>();
  h.connectedBody = connected;
  h.anchor = LocalAnchor(owner, at);
  h.axis = {0, 0, 1};
  if (j.contains("limits")) {
    h.useLimits = true;
    h.minAngle = j["limits"][0].get<float>();
    h.maxAngle = j["limits"][1].get<float>();
  }
  if (j.contains("spring")) {
    h.useSpring = true;
    h.spring = F(j, "spring", 0);
    h.damper = F(j, "damper", 0);
  }
  return h;
}

// ---------------------------------------------------------------- rider

struct Bone {
  const char* name;
  Vec3 a, b;     // ends in bike coordinates
  float radius;
  float mass;
};

// Middle joint of a two-bone limb from `from` to `to`: bent toward `side`
// (a unit vector in the x-y plane) so the bones keep their lengths.
Vec3 Bend(Vec3 from, Vec3 to, float l1, float l2, Vec3 side) {
  Vec3 d = to - from;
  float len = d.Length();
  float along = len > 1e-4f ? std::clamp((l1 * l1 - l2 * l2 + len * len) / (2 * len), 0.f, l1) : 0.f;
  float out = std::sqrt(std::max(l1 * l1 - along * along, 0.f));
  return from + d.Normalized() * along + side * out;
}

GostController& MakeRider(Engine& e, RigidBody& frame, const json& sk, const json& rider, const json& seat,
                           int number, int ragdollLayer) {
  const float s = F(rider, "scale", 1.f), m = F(rider, "massScale", 1.f);
  Color suit = Col(rider["suit"]), trim = Col(rider["trim"], suit), helmet = Col(rider["helmet"], suit);
  Transform& ft = frame.transform();
  GameObject& root = e.CreateObject("Rider" + std::to_string(number), &ft);
  root.SetLayer(ragdollLayer);
  root.SetActive(false);
  Vec3 framePos = ft.localPosition();

  const Vec3 hips = V3(seat["hips"]);
  const Vec3 chest = hips + V3(sk["chest"]) * s;
  const Vec3 head = chest + V3(sk["head"]) * s;
  const float headR = F(sk, "headRadius", 0.12f) * s;
  const json& radii = sk["radii"];
  const json& mass = sk["masses"];
  std::vector<Bone> bones;
  bones.push_back({"Hips", hips + Vec3{-0.05f, 0, 0} * s, hips + Vec3{0.05f, 0.05f, 0} * s, F(radii, "hips", 0.13f) * s, F(mass, "hips", 1) * m});
  bones.push_back({"Spine", hips + Vec3{0, 0.1f, 0} * s, chest, F(radii, "spine", 0.12f) * s, F(mass, "spine", 1.2f) * m});
  bones.push_back({"Head", head, head, headR, F(mass, "head", 0.5f) * m});
  for (int side = 0; side < 2; ++side) {
    float z = side == 0 ? -1.f : 1.f;  // facing +x, the left side is -z
    Vec3 shoulder = chest + Vec3{0, -0.03f * s, z * F(sk, "shoulderWidth", 0.17f) * s};
    Vec3 grip = V3(seat["grips"]) + Vec3{0, 0, z * F(seat, "gripWidth", 0.22f)};
    Vec3 elbow = Bend(shoulder, grip, F(sk, "upperArm", 0.3f) * s, F(sk, "lowerArm", 0.3f) * s, {0, -1, 0});
    Vec3 hipJoint = hips + Vec3{0, -0.02f * s, z * F(sk, "hipWidth", 0.1f) * s};
    Vec3 peg = V3(seat["pegs"]) + Vec3{0, 0, z * F(seat, "pegWidth", 0.16f)};
    Vec3 knee = Bend(hipJoint, peg, F(sk, "upperLeg", 0.42f) * s, F(sk, "lowerLeg", 0.42f) * s, {1, 0, 0});
    float arm = F(radii, "arm", 0.05f) * s, leg = F(radii, "leg", 0.065f) * s;
    bones.push_back({side == 0 ? "UpperArmL" : "UpperArmR", shoulder, elbow, arm, F(mass, "upperArm", 0.25f) * m});
    bones.push_back({side == 0 ? "LowerArmL" : "LowerArmR", elbow, grip, arm, F(mass, "lowerArm", 0.2f) * m});
    bones.push_back({side == 0 ? "UpperLegL" : "UpperLegR", hipJoint, knee, leg, F(mass, "upperLeg", 0.45f) * m});
    bones.push_back({side == 0 ? "LowerLegL" : "LowerLegR", knee, peg, leg, F(mass, "lowerLeg", 0.35f) * m});
  }

  std::map<std::string, RigidBody*> body;
  std::map<std::string, Bone> bone;
  for (const Bone& b : bones) {
    GameObject& o = e.CreateObject(b.name, &root.transform());
    o.SetLayer(ragdollLayer);
    Vec3 mid = (b.a + b.b) * 0.5f;
    Vec3 d = b.b - b.a;
    float len = d.Length();
    // A bone's capsule runs along its local y.
    Quat rot = len > 1e-4f ? Quat::AngleAxis(std::atan2(d.y, d.x) * kRad2Deg - 90.f, {0, 0, 1}) : Quat{};
    o.transform().SetLocalPosition(mid - framePos);
    o.transform().SetLocalRotation(rot);
    auto& rb = o.AddComponent<RigidBody>();
    rb.mass = b.mass;
    rb.angularDrag = F(sk, "angularDrag", 0.5f);
    bool isHead = std::string(b.name) == "Head";
    bool isHips = std::string(b.name) == "Hips";
    if (isHead) {
      Collider::AddSphere(o, b.radius);
      auto& v = o.AddComponent<ShapeVisual>();
      v.shape = VisualShape::Sphere;
      v.size = Vec3::One() * (2 * b.radius);
      v.color = helmet;
    } else {
      float h = len + 2 * b.radius;
      Collider::AddCapsule(o, b.radius, h, 1);
      auto& v = o.AddComponent<ShapeVisual>();
      v.shape = VisualShape::Capsule;
      v.size = {2 * b.radius, h, 2 * b.radius};
      v.color = isHips || std::string(b.name).starts_with("Lower") ? trim : suit;
    }
    body[b.name] = &rb;
    bone.emplace(b.name, b);
  }

  // Inside the figure: hinges about z with the limits and posture springs of the skeleton.
  const json& lim = sk["joints"];
  auto link = [&](const char* child, const char* parent, Vec3 at, const char* key) {
    json j = lim.contains(key) ? lim[key] : json::object();
    AddHinge(*body[child], body[parent], at - framePos, j);
  };
  link("Spine", "Hips", bone.at("Spine").a, "spine");
  link("Head", "Spine", (chest + head) * 0.5f, "neck");
  for (const char* side : {"L", "R"}) {
    std::string s1 = side;
    link(("UpperArm" + s1).c_str(), "Spine", bone.at("UpperArm" + s1).a, "shoulder");
    link(("LowerArm" + s1).c_str(), ("UpperArm" + s1).c_str(), bone.at("LowerArm" + s1).a, "elbow");
    link(("UpperLeg" + s1).c_str(), "Hips", bone.at("UpperLeg" + s1).a, "hip");
    link(("LowerLeg" + s1).c_str(), ("UpperLeg" + s1).c_str(), bone.at("LowerLeg" + s1).a, "knee");
  }

  // Held to the frame: hands and feet by hinges, the hips by the lean drive.
  auto& g = root.AddComponent<GostController>();
  json none = json::object();
  g.leftHand = &AddHinge(*body["LowerArmL"], &frame, bone.at("LowerArmL").b - framePos, none);
  g.rightHand = &AddHinge(*body["LowerArmR"], &frame, bone.at("LowerArmR").b - framePos, none);
  g.leftFoot = &AddHinge(*body["LowerLegL"], &frame, bone.at("LowerLegL").b - framePos, none);
  g.rightFoot = &AddHinge(*body["LowerLegR"], &frame, bone.at("LowerLegR").b - framePos, none);
  const json& drive = seat.contains("hipsDrive") ? seat["hipsDrive"] : none;
  RigidBody& hipBody = *body["Hips"];
  auto& hj = hipBody.gameObject().AddComponent<FlexJoint>();
  hj.connectedBody = &frame;
  hj.anchor = LocalAnchor(hipBody, hips - framePos);
  hj.axis = hipBody.transform().localRotation().Inverse() * Vec3{1, 0, 0};
  hj.secondaryAxis = hipBody.transform().localRotation().Inverse() * Vec3{0, 1, 0};
  hj.xMotion = hj.yMotion = JointMotion::Limited;
  hj.linearLimit = F(drive, "travel", 0.2f);
  hj.angularZMotion = JointMotion::Limited;
  hj.angularZLimit = F(drive, "tilt", 25.f);
  hj.positionSpring = F(drive, "spring", 300.f);
  hj.positionDamper = F(drive, "damper", 20.f);
  hj.angularSpring = F(drive, "tiltSpring", 30.f);
  hj.angularDamper = F(drive, "tiltDamper", 2.f);
  g.hips = &hj;

  // The figure's sense of touch: a trigger over torso and head, carried by the frame.
  Vec3 top = head + Vec3{0, headR, 0};
  Vec3 bottom = chest - (chest - hips) * 0.3f;
  Vec3 d = top - bottom;
  auto& sense = root.AddComponent<Collider>();
  float r = F(sk, "senseRadius", 0.16f) * s;
  sense.shape = ShapeDesc::Capsule(r, d.Length() + 2 * r, 1);
  sense.center = (top + bottom) * 0.5f - framePos;
  sense.localRotation = Quat::AngleAxis(std::atan2(d.y, d.x) * kRad2Deg - 90.f, {0, 0, 1});
  sense.isTrigger = true;
  root.AddComponent<BodyTrigger>();
  return g;
}

}  // namespace

// ---------------------------------------------------------------- recipe

std::string BikeFactory::DefaultDir() {
#ifdef BW_ASSET_DIR
  return std::string(BW_ASSET_DIR) + "/bikes";
#else
  return "assets/bikes";
#endif
}

void BikeFactory::ClearCache() { Cache().clear(); }

int BikeFactory::BikeCount(const std::string& dir) {
  int n = 0;
  while (std::filesystem::exists(BikePath(dir, n + 1))) ++n;
  return n;
}

int BikeFactory::RiderCount(const std::string& dir) {
  json r;
  if (!ReadJson(dir + "/riders.json", r) || !r.contains("riders")) return 0;
  return static_cast<int>(r["riders"].size());
}

std::string BikeFactory::BikeName(int bikeNumber, const std::string& dir) {
  auto t = Load(dir, bikeNumber);
  return t ? t->bike.value("name", "Bike" + std::to_string(bikeNumber)) : std::string();
}

Prefab BikeFactory::BikePrefab(int bikeNumber, const std::string& dir) {
  auto t = Load(dir, bikeNumber);
  if (!t) return {};
  std::string name = t->bike.value("name", "Bike" + std::to_string(bikeNumber));
  return Prefab(name, [t, name](Engine& e) -> GameObject& {
    const json& b = t->bike;
    const int bikeLayer = Layers::Get("Motorcycle"), riderLayer = Layers::Get("Ragdoll");
    GameObject& root = e.CreateObject(name);
    root.SetLayer(bikeLayer);
    auto& mc = root.AddComponent<Motorcycle_Controller>();
    const json& c = b["controller"];
    mc.speed = F(c, "speed", 60);
    mc.groundedWeightFactor = F(c, "groundedWeightFactor", 20);
    mc.inAirRotationSpeed = F(c, "inAirRotationSpeed", 12);
    mc.wheelieStrength = F(c, "wheelieStrength", 12);
    mc.leanSpeed = F(c, "leanSpeed", 2.5f);
    mc.rightLeftSpeed = F(c, "rightLeftSpeed", 0.75f);
    mc.leanBackwardTargetPosition = V3(c["leanBackwardTargetPosition"]);
    mc.leanForwardTargetPosition = V3(c["leanForwardTargetPosition"]);
    mc.scoreTextColor = Col(c["scoreTextColor"]);
    mc.is2D = c.value("is2D", false);

    Transform& rt = root.transform();
    RigidBody& frame = MakePart(e, "Frame", b["frame"], rt, bikeLayer);
    frame.gameObject().SetTag("Player");
    RigidBody& rearFork = MakePart(e, "RearFork", b["rearFork"], rt, bikeLayer);
    RigidBody& rearWheel = MakePart(e, "RearWheel", b["rearWheel"], rt, bikeLayer);
    RigidBody& frontFork = MakePart(e, "FrontFork", b["frontFork"], rt, bikeLayer);
    RigidBody& frontWheel = MakePart(e, "FrontWheel", b["frontWheel"], rt, bikeLayer);
    for (RigidBody* p : {&frame, &rearFork, &rearWheel, &frontFork, &frontWheel}) {
      p->maxAngularVelocity = F(b["controller"], "frameMaxAngularVelocity", 7.f);
      // Ridden in the x-y plane; a crash outside 2D levels frees the other axes.
      if (b.value("keepInPlane", true)) p->SetFreeze({false, false, true}, {true, true, false});
    }
    for (RigidBody* p : {&frame, &rearWheel, &frontWheel}) p->gameObject().AddComponent<ObstacleDetection>();
    mc.body = &frame;
    mc.rearFork = &rearFork;
    mc.rearWheel = &rearWheel;
    mc.frontFork = &frontFork;
    mc.frontWheel = &frontWheel;

    // The bike's own joints: swingarm, axles and the sliding front suspension.
    const json& j = b.value("joints", json::object());
    json none = json::object();
    const json& swing = j.contains("rearSwing") ? j["rearSwing"] : none;
    AddHinge(rearFork, &frame, V3(swing["at"], rearFork.transform().localPosition()), swing);
    AddHinge(rearWheel, &rearFork, rearWheel.transform().localPosition(), none);
    AddHinge(frontWheel, &frontFork, frontWheel.transform().localPosition(), none);
    const json& susp = j.contains("frontSuspension") ? j["frontSuspension"] : none;
    auto& fs = frontFork.gameObject().AddComponent<FlexJoint>();
    fs.connectedBody = &frame;
    fs.anchor = {};
    fs.axis = {0, 1, 0};  // along the fork
    fs.secondaryAxis = {1, 0, 0};
    fs.xMotion = JointMotion::Limited;
    fs.linearLimit = F(susp, "travel", 0.08f);
    fs.positionSpring = F(susp, "spring", 1500);
    fs.positionDamper = F(susp, "damper", 60);

    // Rider figures by number; entry 0 stays empty so numbers index directly.
    mc.characters.push_back(nullptr);
    const json& riders = t->riders["riders"];
    std::vector<int> numbers = b.value("riders", std::vector<int>{});
    if (numbers.empty())
      for (size_t i = 0; i < riders.size(); ++i) numbers.push_back(static_cast<int>(i) + 1);
    for (int n : numbers) {
      if (n < 1 || n > static_cast<int>(riders.size())) {
        Log::Warning("bike template " + name + ": no rider " + std::to_string(n));
        continue;
      }
      mc.characters.push_back(&MakeRider(e, frame, t->riders["skeleton"], riders[n - 1], b["seat"], n, riderLayer));
    }

    GameObject& dirtObj = e.CreateObject("Dirt", &rt);
    dirtObj.transform().SetLocalPosition(V3(b["rearWheel"]["position"]));
    auto& dirt = dirtObj.AddComponent<ParticleEmitter>();
    const json& d = b.value("dirt", json::object());
    dirt.rate = F(d, "rate", 30);
    dirt.lifetime = F(d, "lifetime", 0.6f);
    dirt.startSpeed = F(d, "speed", 2.5f);
    dirt.direction = V3(d["direction"], {-1, 1, 0});
    dirt.startSize = F(d, "size", 0.12f);
    dirt.endSize = F(d, "endSize", 0.3f);
    dirt.startColor = Col(d["color"], {0.55f, 0.42f, 0.3f, 0.9f});
    dirt.endColor = Col(d["endColor"], {0.55f, 0.42f, 0.3f, 0.f});
    mc.dirt = &dirt;

    for (const json& pair : b.value("layerRules", json::array()))
      if (pair.is_array() && pair.size() == 2)
        PhysicsService::Of(e).SetLayersCollide(pair[0].get<std::string>(), pair[1].get<std::string>(), false);
    return root;
  });
}

Motorcycle_Controller* BikeFactory::Create(Engine& e, int bikeNumber, int riderNumber, Vec3 position, Quat rotation,
                                           const std::string& dir) {
  Prefab p = BikePrefab(bikeNumber, dir);
  if (!p.valid()) return nullptr;
  Engine::ConstructionScope scope(e);
  GameObject* root = p.Instantiate(position, rotation);
  auto* mc = root->GetComponent<Motorcycle_Controller>();
  int n = riderNumber >= 1 && riderNumber < static_cast<int>(mc->characters.size()) ? riderNumber : 1;
  if (n < static_cast<int>(mc->characters.size()) && mc->characters[n]) mc->characters[n]->gameObject().SetActive(true);
  return mc;
}

void BikeFactory::CreateFlipParticles(Engine& e) {
  struct Fx { const char* name; Color a, b; };
  for (const Fx& fx : {Fx{"backflip particle", {1.f, 0.85f, 0.2f, 1}, {1.f, 0.4f, 0.1f, 0}},
                       Fx{"frontflip particle", {0.3f, 0.8f, 1.f, 1}, {0.6f, 0.3f, 1.f, 0}}}) {
    if (e.Find(fx.name)) continue;
    GameObject& o = e.CreateObject(fx.name);
    auto& p = o.AddComponent<ParticleEmitter>();
    p.startColor = fx.a;
    p.endColor = fx.b;
    p.startSize = 1.2f;
    p.endSize = 2.5f;
    p.lifetime = 1.2f;
    p.startSpeed = 0.5f;
    p.gravity = {0, 0.5f, 0};
  }
}
