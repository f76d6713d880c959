// Index: template loading (checked records, the bike riding in a bad one's
// place), parts (bodies, colliders, visuals), the ragdoll rider, the bike
// recipe, creation helpers.
#include "game/BikeFactory.hpp"

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "game/BikeTemplate.hpp"
#include "game/BodyTrigger.hpp"
#include "game/GostController.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/ObstacleDetection.hpp"
#include "platform/device/DataFile.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/FlexJoint.hpp"
#include "platform/physics/Hinge.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/ShapeVisual.hpp"

using namespace bw;

namespace {

// ---------------------------------------------------------------- templates

constexpr size_t kMaxTemplateBytes = 1 << 20;  // a template is a few kilobytes

// The file name doubles as the label in error messages, which is why it is kept apart from the
// folder.
std::string BikeFile(int n) { return "bike" + std::to_string(n) + ".json"; }
std::string BikePath(const std::string& dir, int n) { return dir + "/" + BikeFile(n); }

// `builtIn` tells CheckBike that the folder's own riders could not be read, so rider numbers
// beyond the set are dropped instead of failing the bike.
struct Riders {
  RiderSet set;
  bool builtIn = false;
};

// What a bike number builds: its checked template (or the one riding in its
// place) and the riders of its folder.
struct Loaded {
  BikeTemplate bike;
  // Shared by the bikes loaded from the same folder, and kept alive by them even after the rider
  // cache is cleared.
  std::shared_ptr<const Riders> riders;
};

std::map<std::string, std::shared_ptr<const Riders>>& RiderCache() {
  static std::map<std::string, std::shared_ptr<const Riders>> c;
  return c;
}
// Keyed by the full file path, so the same bike number in two folders gives two entries.
std::map<std::string, std::shared_ptr<const Loaded>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Loaded>> c;
  return c;
}

// The riders of a folder, checked once; a bad file gives one line and the built-in rider.
std::shared_ptr<const Riders> LoadRiders(const std::string& dir) {
  // A failed load is cached too, as the built-in set, so its error is logged once and not at each
  // bike of the folder.
  if (auto it = RiderCache().find(dir); it != RiderCache().end()) return it->second;
  auto r = std::make_shared<Riders>();
  std::string text, problem, error;
  if (!DataFile::Read(dir + "/riders.json", kMaxTemplateBytes, &text, &problem))
    error = "riders.json: (file): " + problem;
  else
    RiderSet::Parse(text, "riders.json", &r->set, &error);
  if (!error.empty()) {
    Log::Error("bike template " + error + "; riding with the built-in rider");
    // Replaces the whole set, so nothing that a failed parse may have left in it is used.
    r->set = RiderSet::BuiltIn();
    r->builtIn = true;
  }
  return RiderCache()[dir] = r;
}

// Bike `n` of `dir` as a checked record, without logging.
bool CheckBike(const std::string& dir, int n, const Riders& riders, BikeTemplate* out, std::string* error) {
  // Works on a local template and writes `out` only on success. Load depends on that: a candidate
  // that fails leaves the bike already stored in `out` as it was.
  std::string text, problem;
  if (!DataFile::Read(BikePath(dir, n), kMaxTemplateBytes, &text, &problem)) {
    if (error) *error = BikeFile(n) + ": (file): " + problem;
    return false;
  }
  BikeTemplate b;
  if (!BikeTemplate::Parse(text, BikeFile(n), n, &b, error)) return false;
  // Numbers past the built-in rider are left out: the riders file already said why.
  const int count = static_cast<int>(riders.set.riders.size());
  // Only riders read from the file are held to this check. With 3 riders in riders.json, a bike
  // listing {1, 4} fails at riders[1].
  for (size_t i = 0; i < b.riders.size() && !riders.builtIn; ++i)
    if (b.riders[i] > count) {
      if (error) *error = BikeFile(n) + ": riders[" + std::to_string(i) + "]: riders.json has no rider " +
                          std::to_string(b.riders[i]);
      return false;
    }
  // Takes effect only with the built-in riders, since the loop above has already refused such
  // numbers otherwise. If this empties the list, the recipe gives the bike every rider of the set.
  std::erase_if(b.riders, [count](int r) { return r > count; });
  if (out) *out = std::move(b);
  return true;
}

// Bike `n` as it will ride: a bad template gives one line and the first sound
// template of the folder in its place, or the built-in bike.
std::shared_ptr<const Loaded> Load(const std::string& dir, int n) {
  const std::string path = BikePath(dir, n);
  // An entry is the bike that will ride, so a replaced template is neither read nor reported again
  // until ClearCache.
  if (auto it = Cache().find(path); it != Cache().end()) return it->second;
  auto loaded = std::make_shared<Loaded>();
  loaded->riders = LoadRiders(dir);
  std::string error;
  if (!CheckBike(dir, n, *loaded->riders, &loaded->bike, &error)) {
    std::string instead = "the built-in bike";
    // The built-in bike goes in first and stays if no candidate passes. When bike 2 of 3 is bad,
    // bike 1 is tried, then bike 3, and the first that passes overwrites it. Their own errors are
    // not asked for here: each is reported when that bike itself is loaded.
    loaded->bike = BikeTemplate::BuiltIn();
    for (int k = 1, count = BikeFactory::BikeCount(dir); k <= count; ++k)
      if (k != n && CheckBike(dir, k, *loaded->riders, &loaded->bike, nullptr)) {
        instead = BikeFile(k);
        break;
      }
    Log::Error("bike template " + error + "; riding " + instead + " instead");
  }
  return Cache()[path] = loaded;
}

// ---------------------------------------------------------------- parts

void AddShape(GameObject& o, const ColliderTemplate& c, const Quat& toLocal) {
  // Only the centre is turned. The shape itself stays aligned with the part's own axes, so it
  // tilts with the part.
  Vec3 center = toLocal * c.center;
  Collider* col;
  switch (c.kind) {
    case ColliderTemplate::Kind::Sphere: col = &Collider::AddSphere(o, c.radius, center); break;
    case ColliderTemplate::Kind::Capsule: col = &Collider::AddCapsule(o, c.radius, c.height, c.axis, center); break;
    case ColliderTemplate::Kind::Cylinder: col = &Collider::AddCylinder(o, c.radius, c.height, c.axis, center); break;
    default: col = &Collider::AddBox(o, c.size, center); break;
  }
  col->friction = c.friction;
  col->isTrigger = c.trigger;
}

void AddVisual(GameObject& o, const VisualTemplate& v, Vec3 center, Quat rotation = {}) {
  auto& s = o.AddComponent<ShapeVisual>();
  s.shape = v.shape;
  s.size = v.size;
  s.axis = v.axis;
  s.offset = center;
  s.rotation = rotation;
  s.color = v.color;
}

// A body part placed in bike coordinates; its colliders and visuals are
// given in bike coordinates too (centres relative to the part's position).
RigidBody& MakePart(Engine& e, const std::string& name, const PartTemplate& j, Transform& parent, int layer) {
  GameObject& o = e.CreateObject(name, &parent);
  o.SetLayer(layer);
  Quat rot = Quat::AngleAxis(j.angle, {0, 0, 1});
  o.transform().SetLocalPosition(j.position);
  o.transform().SetLocalRotation(rot);
  auto& rb = o.AddComponent<RigidBody>();
  rb.mass = j.mass;
  rb.drag = j.drag;
  rb.angularDrag = j.angularDrag;
  if (j.centerOfMass) {
    rb.useCenterOfMass = true;
    rb.centerOfMass = *j.centerOfMass;
  }
  // Undoes the part's own rotation for the centres. With an angle of 90, a centre at (1, 0, 0) is
  // stored as (0, -1, 0), and the part's rotation brings it back to (1, 0, 0). Without this step
  // the colliders and visuals would swing away from where the template places them.
  Quat inv = rot.Inverse();
  for (const ColliderTemplate& c : j.colliders) AddShape(o, c, inv);
  for (const VisualTemplate& v : j.visuals) AddVisual(o, v, inv * v.center);
  return rb;
}

// Anchor of a joint at bike-coordinate point `at`, in the part's own frame.
Vec3 LocalAnchor(const RigidBody& part, Vec3 at) {
  const Transform& t = part.transform();
  // `at` must be in the same space as the part's local position, that is, the space of its parent.
  // Bike parts therefore pass bike coordinates, and bones pass coordinates with the frame's
  // position taken off.
  return t.localRotation().Inverse() * (at - t.localPosition());
}

// The hinge component sits on `owner` and turns about z, the axis across the riding plane. Limits
// and spring are switched on only when the template has them, and the damper is set only together
// with a spring.
Hinge& AddHinge(RigidBody& owner, RigidBody* connected, Vec3 at, const HingeTemplate& j = {}) {
  auto& h = owner.gameObject().AddComponent<Hinge>();
  h.connectedBody = connected;
  h.anchor = LocalAnchor(owner, at);
  h.axis = {0, 0, 1};
  if (j.limits) {
    h.useLimits = true;
    h.minAngle = j.limits->first;
    h.maxAngle = j.limits->second;
  }
  if (j.spring) {
    h.useSpring = true;
    h.spring = *j.spring;
    h.damper = j.damper;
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
  // Distance from `from` to the foot of the bend, by the law of cosines. With l1 = l2 = 5 and len
  // = 8 it is 64 / 16 = 4, and the joint then stands 3 out to the side. A target beyond reach
  // clamps this to l1, which gives a straight first bone. When the two ends coincide it is 0, and
  // the joint stands l1 out.
  float along = len > 1e-4f ? std::clamp((l1 * l1 - l2 * l2 + len * len) / (2 * len), 0.f, l1) : 0.f;
  // The lower bound of 0 keeps a tiny negative rounding result away from the square root.
  float out = std::sqrt(std::max(l1 * l1 - along * along, 0.f));
  return from + d.Normalized() * along + side * out;
}

// Builds one complete ragdoll seated on the frame and returns its controller. Bone ends are worked
// out in bike coordinates first, then each bone becomes a body, and only then are the joints
// added, since a joint needs both of its bodies in place.
GostController& MakeRider(Engine& e, RigidBody& frame, const SkeletonTemplate& sk, const RiderLook& rider,
                           const SeatTemplate& seat, int number, int ragdollLayer) {
  // `scale` changes the lengths of the figure and `massScale` only its weights. The seat's points
  // are not scaled, so a smaller rider still reaches for the same grips and pegs and bends the
  // limbs less.
  const float s = rider.scale, m = rider.massScale;
  const Color suit = rider.suit, trim = rider.trim, helmet = rider.helmet;
  Transform& ft = frame.transform();
  GameObject& root = e.CreateObject("Rider" + std::to_string(number), &ft);
  root.SetLayer(ragdollLayer);
  // Every figure starts switched off. A bike carries several on the same seat, and Create turns on
  // a single one.
  root.SetActive(false);
  // The figure hangs under the frame, so positions in bike coordinates lose the frame's position
  // before they are used below.
  Vec3 framePos = ft.localPosition();

  const Vec3 hips = seat.hips;
  const Vec3 chest = hips + sk.chest * s;
  const Vec3 head = chest + sk.head * s;
  const float headR = sk.headRadius * s;
  const SkeletonTemplate::Radii& radii = sk.radii;
  const SkeletonTemplate::Masses& mass = sk.masses;
  std::vector<Bone> bones;
  // The names given here are the keys by which the joints below find their bodies. Rename a bone
  // in both places.
  bones.push_back({"Hips", hips + Vec3{-0.05f, 0, 0} * s, hips + Vec3{0.05f, 0.05f, 0} * s, radii.hips * s, mass.hips * m});
  bones.push_back({"Spine", hips + Vec3{0, 0.1f, 0} * s, chest, radii.spine * s, mass.spine * m});
  // Both ends are the same point: the head is a sphere, and its zero length leaves it unrotated.
  bones.push_back({"Head", head, head, headR, mass.head * m});
  for (int side = 0; side < 2; ++side) {
    float z = side == 0 ? -1.f : 1.f;  // facing +x, the left side is -z
    Vec3 shoulder = chest + Vec3{0, -0.03f * s, z * sk.shoulderWidth * s};
    Vec3 grip = seat.grips + Vec3{0, 0, z * seat.gripWidth};
    // Elbows bend downward and knees, below, forward along +x.
    Vec3 elbow = Bend(shoulder, grip, sk.upperArm * s, sk.lowerArm * s, {0, -1, 0});
    Vec3 hipJoint = hips + Vec3{0, -0.02f * s, z * sk.hipWidth * s};
    Vec3 peg = seat.pegs + Vec3{0, 0, z * seat.pegWidth};
    Vec3 knee = Bend(hipJoint, peg, sk.upperLeg * s, sk.lowerLeg * s, {1, 0, 0});
    float arm = radii.arm * s, leg = radii.leg * s;
    bones.push_back({side == 0 ? "UpperArmL" : "UpperArmR", shoulder, elbow, arm, mass.upperArm * m});
    bones.push_back({side == 0 ? "LowerArmL" : "LowerArmR", elbow, grip, arm, mass.lowerArm * m});
    bones.push_back({side == 0 ? "UpperLegL" : "UpperLegR", hipJoint, knee, leg, mass.upperLeg * m});
    bones.push_back({side == 0 ? "LowerLegL" : "LowerLegR", knee, peg, leg, mass.lowerLeg * m});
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
    rb.angularDrag = sk.angularDrag;
    bool isHead = std::string(b.name) == "Head";
    bool isHips = std::string(b.name) == "Hips";
    if (isHead) {
      Collider::AddSphere(o, b.radius);
      auto& v = o.AddComponent<ShapeVisual>();
      v.shape = VisualShape::Sphere;
      v.size = Vec3::One() * (2 * b.radius);
      v.color = helmet;
    } else {
      // One radius more at each end of the bone: a length of 0.3 with radius 0.05 gives 0.4.
      // Neighbouring bones therefore overlap at their shared joint.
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
  auto link = [&](const char* child, const char* parent, Vec3 at, const HingeTemplate& j) {
    AddHinge(*body[child], body[parent], at - framePos, j);
  };
  // The spine and the limbs hinge at their upper-listed end `a`, where the parent bone meets them.
  // The head has no length, so its hinge goes halfway between chest and head centre.
  link("Spine", "Hips", bone.at("Spine").a, sk.spine);
  link("Head", "Spine", (chest + head) * 0.5f, sk.neck);
  for (const char* side : {"L", "R"}) {
    std::string s1 = side;
    link(("UpperArm" + s1).c_str(), "Spine", bone.at("UpperArm" + s1).a, sk.shoulder);
    link(("LowerArm" + s1).c_str(), ("UpperArm" + s1).c_str(), bone.at("LowerArm" + s1).a, sk.elbow);
    link(("UpperLeg" + s1).c_str(), "Hips", bone.at("UpperLeg" + s1).a, sk.hip);
    link(("LowerLeg" + s1).c_str(), ("UpperLeg" + s1).c_str(), bone.at("LowerLeg" + s1).a, sk.knee);
  }

  // Held to the frame: hands and feet by hinges, the hips by the lean drive.
  auto& g = root.AddComponent<GostController>();
  // End `b` of a lower arm is the grip and that of a lower leg the peg. The controller keeps these
  // four hinges and the hips joint by reference, so it can reach each hold on the bike separately.
  g.leftHand = &AddHinge(*body["LowerArmL"], &frame, bone.at("LowerArmL").b - framePos);
  g.rightHand = &AddHinge(*body["LowerArmR"], &frame, bone.at("LowerArmR").b - framePos);
  g.leftFoot = &AddHinge(*body["LowerLegL"], &frame, bone.at("LowerLegL").b - framePos);
  g.rightFoot = &AddHinge(*body["LowerLegR"], &frame, bone.at("LowerLegR").b - framePos);
  const SeatTemplate::HipsDrive& drive = seat.hipsDrive;
  RigidBody& hipBody = *body["Hips"];
  auto& hj = hipBody.gameObject().AddComponent<FlexJoint>();
  hj.connectedBody = &frame;
  hj.anchor = LocalAnchor(hipBody, hips - framePos);
  // The hips bone is itself rotated, its ends being set at a slope. Turning x and y back by that
  // rotation makes the joint's axes match the frame's, so `travel` is measured along the bike and
  // not along the bone.
  hj.axis = hipBody.transform().localRotation().Inverse() * Vec3{1, 0, 0};
  hj.secondaryAxis = hipBody.transform().localRotation().Inverse() * Vec3{0, 1, 0};
  // The hips may shift by `travel` in x and y and tilt by `tilt` about z, with separate springs
  // pulling them back for the shift and for the tilt.
  hj.xMotion = hj.yMotion = JointMotion::Limited;
  hj.linearLimit = drive.travel;
  hj.angularZMotion = JointMotion::Limited;
  hj.angularZLimit = drive.tilt;
  hj.positionSpring = drive.spring;
  hj.positionDamper = drive.damper;
  hj.angularSpring = drive.tiltSpring;
  hj.angularDamper = drive.tiltDamper;
  g.hips = &hj;

  // The figure's sense of touch: a trigger over torso and head, carried by the frame.
  Vec3 top = head + Vec3{0, headR, 0};
  // Starts 30 % of the way from chest to hips: with the hips at height 1.0 and the chest at 1.5,
  // the lower end is at 1.35.
  Vec3 bottom = chest - (chest - hips) * 0.3f;
  Vec3 d = top - bottom;
  // Put on the figure's root, which has no body of its own, and not on a bone. It is under the
  // inactive root, so only the chosen rider senses anything.
  auto& sense = root.AddComponent<Collider>();
  float r = sk.senseRadius * s;
  sense.shape = ShapeDesc::Capsule(r, d.Length() + 2 * r, 1);
  sense.center = (top + bottom) * 0.5f - framePos;
  // The capsule lies along local y, hence the 90 degrees taken off. A direction of (0, 1) gives 90
  // - 90 = 0, and one leaning forward to (1, 1) gives -45.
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

// Both caches go together, because a cached bike holds on to its riders and would keep the old
// set. Prefabs made earlier keep their own template and still work.
void BikeFactory::ClearCache() {
  Cache().clear();
  RiderCache().clear();
}

// Counts from 1 and stops at the first missing file: with bike1, bike2 and bike4 present the
// result is 2. Files are only tested for existence, so a bad template counts as well.
int BikeFactory::BikeCount(const std::string& dir) {
  int n = 0;
  while (bw::DataFile::Exists(BikePath(dir, n + 1))) ++n;
  return n;
}

// Gives the size of the built-in set when riders.json cannot be used.
int BikeFactory::RiderCount(const std::string& dir) { return static_cast<int>(LoadRiders(dir)->set.riders.size()); }

// For a bad template this is the name of the bike riding in its place.
std::string BikeFactory::BikeName(int bikeNumber, const std::string& dir) { return Load(dir, bikeNumber)->bike.name; }

// The template is read and checked here, not at each instantiation. The recipe holds `t`, so it
// keeps the template alive for as long as the prefab exists.
Prefab BikeFactory::BikePrefab(int bikeNumber, const std::string& dir) {
  std::shared_ptr<const Loaded> t = Load(dir, bikeNumber);
  std::string name = t->bike.name;
  return Prefab(name, [t, name](Engine& e) -> GameObject& {
    const BikeTemplate& b = t->bike;
    const int bikeLayer = Layers::Get("Motorcycle"), riderLayer = Layers::Get("Ragdoll");
    GameObject& root = e.CreateObject(name);
    root.SetLayer(bikeLayer);
    auto& mc = root.AddComponent<Motorcycle_Controller>();
    const ControllerTemplate& c = b.controller;
    mc.speed = c.speed;
    mc.groundedWeightFactor = c.groundedWeightFactor;
    mc.inAirRotationSpeed = c.inAirRotationSpeed;
    mc.wheelieStrength = c.wheelieStrength;
    mc.leanSpeed = c.leanSpeed;
    mc.rightLeftSpeed = c.rightLeftSpeed;
    mc.leanBackwardTargetPosition = c.leanBackwardTargetPosition;
    mc.leanForwardTargetPosition = c.leanForwardTargetPosition;
    mc.scoreTextColor = c.scoreTextColor;
    mc.is2D = c.is2D;

    Transform& rt = root.transform();
    RigidBody& frame = MakePart(e, "Frame", b.frame, rt, bikeLayer);
    // Only the frame carries the tag; the wheels, forks and root do not.
    frame.gameObject().SetTag("Player");
    RigidBody& rearFork = MakePart(e, "RearFork", b.rearFork, rt, bikeLayer);
    RigidBody& rearWheel = MakePart(e, "RearWheel", b.rearWheel, rt, bikeLayer);
    RigidBody& frontFork = MakePart(e, "FrontFork", b.frontFork, rt, bikeLayer);
    RigidBody& frontWheel = MakePart(e, "FrontWheel", b.frontWheel, rt, bikeLayer);
    for (RigidBody* p : {&frame, &rearFork, &rearWheel, &frontFork, &frontWheel}) {
      // Despite its name, the limit goes to all five parts, wheels included.
      p->maxAngularVelocity = c.frameMaxAngularVelocity;
      // Ridden in the x-y plane; a crash outside 2D levels frees the other axes.
      if (b.keepInPlane) p->SetFreeze({false, false, true}, {true, true, false});
    }
    // The forks are left out: only the frame and the wheels get obstacle detection.
    for (RigidBody* p : {&frame, &rearWheel, &frontWheel}) p->gameObject().AddComponent<ObstacleDetection>();
    mc.body = &frame;
    mc.rearFork = &rearFork;
    mc.rearWheel = &rearWheel;
    mc.frontFork = &frontFork;
    mc.frontWheel = &frontWheel;

    // The bike's own joints: swingarm, axles and the sliding front suspension.
    AddHinge(rearFork, &frame, b.rearSwing.at.value_or(rearFork.transform().localPosition()), b.rearSwing);
    // Each wheel hinges at its own position, so its anchor comes out as (0, 0, 0) and it spins
    // about its centre.
    AddHinge(rearWheel, &rearFork, rearWheel.transform().localPosition());
    AddHinge(frontWheel, &frontFork, frontWheel.transform().localPosition());
    auto& fs = frontFork.gameObject().AddComponent<FlexJoint>();
    fs.connectedBody = &frame;
    fs.anchor = {};
    // Taken in the fork's own frame, so a fork set at an angle slides along that slope. `xMotion`
    // below means motion along this axis, not along the bike's x.
    fs.axis = {0, 1, 0};  // along the fork
    fs.secondaryAxis = {1, 0, 0};
    fs.xMotion = JointMotion::Limited;
    fs.linearLimit = b.frontSuspension.travel;
    fs.positionSpring = b.frontSuspension.spring;
    fs.positionDamper = b.frontSuspension.damper;

    // Rider figures by number; entry 0 stays empty so numbers index directly.
    mc.characters.push_back(nullptr);
    const RiderSet& riders = t->riders->set;
    // The order of this list decides the slots. For riders {3, 1}, slot 1 holds "Rider3" and slot
    // 2 "Rider1". Numbers start at 1, as the lookup below subtracts one.
    std::vector<int> numbers = b.riders;
    if (numbers.empty())
      for (size_t i = 0; i < riders.riders.size(); ++i) numbers.push_back(static_cast<int>(i) + 1);
    for (int n : numbers)
      mc.characters.push_back(&MakeRider(e, frame, riders.skeleton, riders.riders[n - 1], b.seat, n, riderLayer));

    GameObject& dirtObj = e.CreateObject("Dirt", &rt);
    dirtObj.transform().SetLocalPosition(b.rearWheel.position);
    auto& dirt = dirtObj.AddComponent<ParticleEmitter>();
    const DirtTemplate& d = b.dirt;
    dirt.rate = d.rate;
    dirt.lifetime = d.lifetime;
    dirt.startSpeed = d.speed;
    dirt.direction = d.direction;
    dirt.startSize = d.size;
    dirt.endSize = d.endSize;
    dirt.startColor = d.color;
    dirt.endColor = d.endColor;
    mc.dirt = &dirt;

    // Set on the engine's physics service, so each rule holds for everything on the two layers and
    // not just for this bike.
    for (const auto& [a, z] : b.layerRules) PhysicsService::Of(e).SetLayersCollide(a, z, false);
    return root;
  });
}

Motorcycle_Controller* BikeFactory::Create(Engine& e, int bikeNumber, int riderNumber, Vec3 position, Quat rotation,
                                           const std::string& dir) {
  Prefab p = BikePrefab(bikeNumber, dir);
  if (!p.valid()) return nullptr;
  // Stays open until the return, so it covers both the instantiation and the switching on of the
  // rider.
  Engine::ConstructionScope scope(e);
  GameObject* root = p.Instantiate(position, rotation);
  auto* mc = root->GetComponent<Motorcycle_Controller>();
  // `riderNumber` is a slot in `characters`. With 5 riders the table has 6 entries, so 1 to 5 are
  // taken as given, while 0 or 6 falls back to 1. The check that follows covers a bike without
  // riders, where slot 1 does not exist.
  int n = riderNumber >= 1 && riderNumber < static_cast<int>(mc->characters.size()) ? riderNumber : 1;
  if (n < static_cast<int>(mc->characters.size()) && mc->characters[n]) mc->characters[n]->gameObject().SetActive(true);
  return mc;
}

void BikeFactory::CreateFlipParticles(Engine& e) {
  struct Fx { const char* name; Color a, b; };
  for (const Fx& fx : {Fx{"backflip particle", {1.f, 0.85f, 0.2f, 1}, {1.f, 0.4f, 0.1f, 0}},
                       Fx{"frontflip particle", {0.3f, 0.8f, 1.f, 1}, {0.6f, 0.3f, 1.f, 0}}}) {
    // The effects are known by name, so a repeated call adds no second copy of one that is found.
    if (e.Find(fx.name)) continue;
    GameObject& o = e.CreateObject(fx.name);
    auto& p = o.AddComponent<ParticleEmitter>();
    p.startColor = fx.a;
    // The end colours have an alpha of 0, so the particles fade out as they grow from 1.2 to 2.5.
    p.endColor = fx.b;
    p.startSize = 1.2f;
    p.endSize = 2.5f;
    p.lifetime = 1.2f;
    p.startSpeed = 0.5f;
    p.gravity = {0, 0.5f, 0};
  }
}
