// Index: field readers, bike parts, the bike document, the riders document,
// the built-in bike and rider.
#include "game/BikeTemplate.hpp"

#include <algorithm>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/device/DataFile.hpp"

namespace {

using nlohmann::json;

// ---------------------------------------------------------------- field readers

// The first problem found, as "field: problem".
struct Problem {
  // Thrown by value from any depth of the readers and caught in ParseDocument, so the first throw
  // ends the whole read. It does not derive from std::exception; a handler for that type would let
  // it pass.
  std::string field, what;
};

// What a template value may be: a typo must not build a bike the size of a
// town, a frame of no mass (a fixed body) or a spring that explodes.
struct Range {
  // Both bounds are themselves allowed values, as NumberOf tests with >= and <=.
  double lo, hi;
};
constexpr Range kCoordinate{-100, 100};  // metres from the bike's origin
constexpr Range kExtent{0, 100};         // metres: sizes of drawn shapes, widths, travel
// The lower bound lies above 0, so a collider or bone cannot be given a zero extent; kExtent, for
// things that are only drawn or measured, does allow 0.
constexpr Range kSolid{0.001, 100};      // metres: collider and bone sizes
constexpr Range kMass{0.001, 1000};      // kilograms
constexpr Range kAngle{-360, 360};       // degrees
constexpr Range kLimit{-180, 180};       // degrees of a hinge limit
constexpr Range kAmount{0, 1e6};         // speeds, factors, springs, dampers, drags, rates, seconds
constexpr Range kUnit{0, 1};             // colour components
constexpr Range kScale{0.1, 10};         // a rider's size and mass factors

// Prints a bound for an error message without the padding of std::to_string, which writes six
// decimals: 0.001000 becomes "0.001", and 100.000000 loses its zeros down to the point and then
// the point itself, giving "100". Zeros before the point survive because the search stops at the
// point.
std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// One JSON object of a template: its fields read by name, each checked
// against its kind and range; a field it does not know is an error.
class Fields {
 public:
  // Checks the names of all keys up front, so a misspelt field is reported before any value of the
  // same object is read. `known` is used only during this call, but `j` is kept by reference. An
  // empty path stands for the document itself.
  Fields(const json& j, std::string path, std::initializer_list<const char*> known) : j_(j), path_(std::move(path)) {
    if (!j.is_object()) throw Problem{path_.empty() ? "(document)" : path_, "must be an object"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      // Accepted at every level, so a template can carry notes, which JSON has no syntax for.
      if (key == "comment") continue;
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
        throw Problem{Path(bw::DataFile::Excerpt(std::string_view(key))), "unknown field"};
    }
  }

  // Gives the dotted name used in error lines: "speed" inside "controller" reads
  // "controller.speed", while a field of the document itself has no prefix.
  std::string Path(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }
  bool Has(const char* key) const { return j_.contains(key); }
  // Call Has first: at() throws the JSON library's own exception for an absent key, and
  // ParseDocument catches only Problem.
  const json& operator[](const char* key) const { return j_.at(key); }

  // The default is returned as it is, without a range check. Only an absent key takes it; a key
  // that is present with null fails as not being a number.
  float Number(const char* key, float def, Range r) const {
    return Has(key) ? NumberOf(j_.at(key), Path(key), r) : def;
  }
  bw::Vec3 Vector(const char* key, bw::Vec3 def, Range r) const {
    return Has(key) ? VectorOf(j_.at(key), Path(key), r) : def;
  }
  bw::Color Colour(const char* key, bw::Color def) const {
    if (!Has(key)) return def;
    const json& c = j_.at(key);
    if (!c.is_array() || c.size() < 3 || c.size() > 4) throw Problem{Path(key), "must be a colour [r, g, b(, a)]"};
    // Alpha starts at 1, so a colour of three components is opaque.
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < c.size(); ++i) v[i] = NumberOf(c[i], Path(key), kUnit);
    return {v[0], v[1], v[2], v[3]};
  }
  int Integer(const char* key, int def, int lo, int hi) const {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    // The bounds are compared as long long, before the conversion to int, so a number too large
    // for int is refused instead of being cut down to one that fits. A value written as 2.0 is
    // refused too, because the parser stores it as a floating-point number.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
      throw Problem{Path(key), "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)};
    return v.get<int>();
  }
  bool Flag(const char* key, bool def) const {
    if (!Has(key)) return def;
    if (!j_.at(key).is_boolean()) throw Problem{Path(key), "must be true or false"};
    return j_.at(key).get<bool>();
  }
  std::string Text(const char* key, std::string def) const {
    if (!Has(key)) return def;
    if (!j_.at(key).is_string()) throw Problem{Path(key), "must be a string"};
    return j_.at(key).get<std::string>();
  }
  // Returns a reference into the document, or to a shared empty array when the key is absent, so
  // callers can loop without a special case. The elements are not checked here; each caller checks
  // its own.
  const json& List(const char* key) const {
    static const json kNone = json::array();
    if (!Has(key)) return kNone;
    if (!j_.at(key).is_array()) throw Problem{Path(key), "must be a list"};
    return j_.at(key);
  }
  // A nested object; an absent one reads as empty, so its fields take their defaults.
  Fields Child(const char* key, std::initializer_list<const char*> known, bool required = false) const {
    // Static because the returned Fields keeps a reference to it; a local object would be gone by
    // the time its fields are read.
    static const json kEmpty = json::object();
    if (!Has(key)) {
      if (required) throw Problem{Path(key), "is missing"};
      return Fields(kEmpty, Path(key), known);
    }
    return Fields(j_.at(key), Path(key), known);
  }

  // Static, and given the full field name, so that list elements, which have no key of their own,
  // can be checked in the same way as named fields.
  static float NumberOf(const json& v, const std::string& field, Range r) {
    if (!v.is_number()) throw Problem{field, "must be a number"};
    const double d = v.get<double>();
    // Asked as "not inside the range" so that a NaN, for which both comparisons are false, is
    // refused as well. The test runs on the double, before the narrowing to float.
    if (!(d >= r.lo && d <= r.hi)) throw Problem{field, "must be from " + Num(r.lo) + " to " + Num(r.hi)};
    return static_cast<float>(d);
  }
  // [x, y] or [x, y, z]; z is 0 when left out.
  static bw::Vec3 VectorOf(const json& v, const std::string& field, Range r) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) throw Problem{field, "must be [x, y] or [x, y, z]"};
    return {NumberOf(v[0], field, r), NumberOf(v[1], field, r), v.size() > 2 ? NumberOf(v[2], field, r) : 0.f};
  }

 private:
  // Not owned: it points into the document held by ParseDocument or at the static empty object in
  // Child. A Fields must not outlive the read, so the readers copy values out into the template
  // records.
  const json& j_;
  std::string path_;
};

// ---------------------------------------------------------------- bike parts

ColliderTemplate ReadCollider(const json& j, const std::string& path) {
  Fields f(j, path, {"shape", "center", "size", "radius", "height", "axis", "friction", "trigger"});
  ColliderTemplate c;
  const std::string shape = f.Text("shape", "box");
  // Fallbacks that depend on the shape: a capsule without sizes gets radius 0.1 and height 1, a
  // cylinder 0.3 and 0.2, the other shapes 0.5 and 1. They must be settled before radius and
  // height are read below.
  float radius = 0.5f, height = 1.f;
  if (shape == "box") c.kind = ColliderTemplate::Kind::Box;
  else if (shape == "sphere") c.kind = ColliderTemplate::Kind::Sphere;
  else if (shape == "capsule") c.kind = ColliderTemplate::Kind::Capsule, radius = 0.1f;
  else if (shape == "cylinder") c.kind = ColliderTemplate::Kind::Cylinder, radius = 0.3f, height = 0.2f;
  else throw Problem{f.Path("shape"), "unknown shape \"" + bw::DataFile::Excerpt(std::string_view(shape)) + "\" (box, sphere, capsule, cylinder)"};
  c.center = f.Vector("center", {}, kCoordinate);
  // Size, radius and height are read whatever the shape is, so an out-of-range radius on a box is
  // still an error.
  c.size = f.Vector("size", {1, 1, 1}, kSolid);
  c.radius = f.Number("radius", radius, kSolid);
  c.height = f.Number("height", height, kSolid);
  c.axis = f.Integer("axis", 1, 0, 2);
  c.friction = f.Number("friction", 0.6f, kAmount);
  c.trigger = f.Flag("trigger", false);
  return c;
}

VisualTemplate ReadVisual(const json& j, const std::string& path) {
  Fields f(j, path, {"shape", "size", "axis", "center", "color"});
  VisualTemplate v;
  const std::string shape = f.Text("shape", "box");
  // The name is checked before ShapeFromName sees it, so a typo ends in an error line and the
  // lookup only receives one of these four names.
  if (shape != "box" && shape != "sphere" && shape != "capsule" && shape != "cylinder")
    throw Problem{f.Path("shape"), "unknown shape \"" + bw::DataFile::Excerpt(std::string_view(shape)) + "\" (box, sphere, capsule, cylinder)"};
  v.shape = bw::ShapeVisual::ShapeFromName(shape);
  // Unlike a collider's size, a component may be 0 here; the built-in tyres are drawn with {0.66,
  // 0.18, 0}.
  v.size = f.Vector("size", {1, 1, 1}, kExtent);
  v.axis = f.Integer("axis", 1, 0, 2);
  v.center = f.Vector("center", {}, kCoordinate);
  v.color = f.Colour("color", {1, 1, 1, 1});
  return v;
}

// The part itself must be present, but its fields may all be left out: an empty object gives a
// part of mass 1 at the origin with no colliders or visuals. List items carry their index in the
// path, so an error can read "frame.colliders[0].radius: ...".
PartTemplate ReadPart(const Fields& bike, const char* key) {
  Fields f = bike.Child(key, {"position", "angle", "mass", "drag", "angularDrag", "centerOfMass", "colliders", "visuals"},
                        /*required=*/true);
  PartTemplate p;
  p.position = f.Vector("position", {}, kCoordinate);
  p.angle = f.Number("angle", 0, kAngle);
  p.mass = f.Number("mass", 1, kMass);
  p.drag = f.Number("drag", 0, kAmount);
  p.angularDrag = f.Number("angularDrag", 0.05f, kAmount);
  // Assigned only when the template names it, so an absent field keeps the record's own default
  // and is not mistaken for a centre at {0, 0, 0}.
  if (f.Has("centerOfMass")) p.centerOfMass = f.Vector("centerOfMass", {}, kCoordinate);
  const json& colliders = f.List("colliders");
  for (size_t i = 0; i < colliders.size(); ++i)
    p.colliders.push_back(ReadCollider(colliders[i], f.Path("colliders") + "[" + std::to_string(i) + "]"));
  const json& visuals = f.List("visuals");
  for (size_t i = 0; i < visuals.size(); ++i)
    p.visuals.push_back(ReadVisual(visuals[i], f.Path("visuals") + "[" + std::to_string(i) + "]"));
  return p;
}

// Shared by the rear swing and the six rider joints. Which keys are allowed is decided by the
// caller when it makes the Fields; the "at" of the rear swing is therefore read by ReadBike, not
// here.
HingeTemplate ReadHinge(const Fields& f) {
  HingeTemplate h;
  if (f.Has("limits")) {
    const json& l = f["limits"];
    if (!l.is_array() || l.size() != 2) throw Problem{f.Path("limits"), "must be [lowest, highest] in degrees"};
    const float lo = Fields::NumberOf(l[0], f.Path("limits"), kLimit), hi = Fields::NumberOf(l[1], f.Path("limits"), kLimit);
    // Equal ends are accepted; a reversed pair such as [20, -10] is refused, not swapped.
    if (lo > hi) throw Problem{f.Path("limits"), "must be [lowest, highest] in degrees"};
    h.limits = std::make_pair(lo, hi);
  }
  // Absent and 0 are different: an absent spring leaves the field empty, while an explicit 0 is
  // stored as a value. Limits follow the same pattern.
  if (f.Has("spring")) h.spring = f.Number("spring", 0, kAmount);
  h.damper = f.Number("damper", 0, kAmount);
  return h;
}

// Every piece of text read from a template stays inside what is checked here.
void ReadBike(const json& doc, int number, BikeTemplate& b) {
  // The order of the reads decides which of several mistakes is reported. Unknown top-level keys
  // come first, then the sections in the order below. The frame, the forks, the wheels, the
  // controller and the seat are required; the other sections may be missing.
  Fields f(doc, "", {"units", "name", "controller", "layerRules", "frame", "rearFork", "rearWheel", "frontFork",
                     "frontWheel", "joints", "seat", "dirt", "riders", "keepInPlane"});
  b.name = f.Text("name", "Bike" + std::to_string(number));

  Fields c = f.Child("controller",
                     {"speed", "groundedWeightFactor", "inAirRotationSpeed", "wheelieStrength", "leanSpeed",
                      "rightLeftSpeed", "leanBackwardTargetPosition", "leanForwardTargetPosition", "scoreTextColor",
                      "is2D", "frameMaxAngularVelocity"},
                     /*required=*/true);
  ControllerTemplate& ct = b.controller;
  // Most defaults are the values the fresh record already holds, so a default is changed in the
  // record type, not here. The two lean positions are the exception in this section and fall back
  // to {0, 0, 0}.
  ct.speed = c.Number("speed", ct.speed, kAmount);
  ct.groundedWeightFactor = c.Number("groundedWeightFactor", ct.groundedWeightFactor, kAmount);
  ct.inAirRotationSpeed = c.Number("inAirRotationSpeed", ct.inAirRotationSpeed, kAmount);
  ct.wheelieStrength = c.Number("wheelieStrength", ct.wheelieStrength, kAmount);
  ct.leanSpeed = c.Number("leanSpeed", ct.leanSpeed, kAmount);
  ct.rightLeftSpeed = c.Number("rightLeftSpeed", ct.rightLeftSpeed, kAmount);
  ct.leanBackwardTargetPosition = c.Vector("leanBackwardTargetPosition", {}, kCoordinate);
  ct.leanForwardTargetPosition = c.Vector("leanForwardTargetPosition", {}, kCoordinate);
  ct.scoreTextColor = c.Colour("scoreTextColor", ct.scoreTextColor);
  ct.is2D = c.Flag("is2D", false);
  ct.frameMaxAngularVelocity = c.Number("frameMaxAngularVelocity", ct.frameMaxAngularVelocity, kAmount);

  b.frame = ReadPart(f, "frame");
  b.rearFork = ReadPart(f, "rearFork");
  b.rearWheel = ReadPart(f, "rearWheel");
  b.frontFork = ReadPart(f, "frontFork");
  b.frontWheel = ReadPart(f, "frontWheel");

  // Optional at both levels: without "joints", Child yields an empty object, whose own children
  // are empty in turn, so the swing and the suspension both take their defaults.
  Fields joints = f.Child("joints", {"rearSwing", "frontSuspension"});
  Fields swing = joints.Child("rearSwing", {"at", "limits", "spring", "damper"});
  b.rearSwing = ReadHinge(swing);
  // Kept apart from the default for the same reason as centerOfMass: a joint without a given
  // position must not look like one placed at the bike's origin.
  if (swing.Has("at")) b.rearSwing.at = swing.Vector("at", {}, kCoordinate);
  Fields susp = joints.Child("frontSuspension", {"travel", "spring", "damper"});
  b.frontSuspension.travel = susp.Number("travel", b.frontSuspension.travel, kExtent);
  b.frontSuspension.spring = susp.Number("spring", b.frontSuspension.spring, kAmount);
  b.frontSuspension.damper = susp.Number("damper", b.frontSuspension.damper, kAmount);

  // Only the section is required. Hips, grips or pegs left out of it read as {0, 0, 0} without an
  // error.
  Fields seat = f.Child("seat", {"hips", "grips", "gripWidth", "pegs", "pegWidth", "hipsDrive"}, /*required=*/true);
  SeatTemplate& st = b.seat;
  st.hips = seat.Vector("hips", {}, kCoordinate);
  st.grips = seat.Vector("grips", {}, kCoordinate);
  st.pegs = seat.Vector("pegs", {}, kCoordinate);
  st.gripWidth = seat.Number("gripWidth", st.gripWidth, kExtent);
  st.pegWidth = seat.Number("pegWidth", st.pegWidth, kExtent);
  Fields drive = seat.Child("hipsDrive", {"travel", "spring", "damper", "tilt", "tiltSpring", "tiltDamper"});
  auto& hd = st.hipsDrive;
  hd.travel = drive.Number("travel", hd.travel, kExtent);
  hd.tilt = drive.Number("tilt", hd.tilt, kLimit);
  hd.spring = drive.Number("spring", hd.spring, kAmount);
  hd.damper = drive.Number("damper", hd.damper, kAmount);
  hd.tiltSpring = drive.Number("tiltSpring", hd.tiltSpring, kAmount);
  hd.tiltDamper = drive.Number("tiltDamper", hd.tiltDamper, kAmount);

  Fields d = f.Child("dirt", {"rate", "lifetime", "speed", "direction", "size", "endSize", "color", "endColor"});
  DirtTemplate& dt = b.dirt;
  dt.rate = d.Number("rate", dt.rate, kAmount);
  dt.lifetime = d.Number("lifetime", dt.lifetime, kAmount);
  dt.speed = d.Number("speed", dt.speed, kAmount);
  dt.direction = d.Vector("direction", dt.direction, kCoordinate);
  dt.size = d.Number("size", dt.size, kExtent);
  dt.endSize = d.Number("endSize", dt.endSize, kExtent);
  dt.color = d.Colour("color", dt.color);
  dt.endColor = d.Colour("endColor", dt.endColor);

  const json& riders = f.List("riders");
  // Keeps the order and any duplicates of the list. Only the range 1 to 1000 is checked; whether
  // such a rider exists cannot be told here, as the figures come from a separate document.
  for (size_t i = 0; i < riders.size(); ++i) {
    const json& n = riders[i];
    if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > 1000)
      throw Problem{"riders[" + std::to_string(i) + "]", "must be a rider number from 1"};
    b.riders.push_back(n.get<int>());
  }
  const json& rules = f.List("layerRules");
  for (size_t i = 0; i < rules.size(); ++i) {
    const json& r = rules[i];
    // The type tests must stand before the get<std::string>() calls: on a value that is not a
    // string these throw the JSON library's exception, which ParseDocument does not turn into an
    // error line.
    if (!r.is_array() || r.size() != 2 || !r[0].is_string() || !r[1].is_string() || r[0].get<std::string>().empty() ||
        r[1].get<std::string>().empty())
      throw Problem{"layerRules[" + std::to_string(i) + "]", "must be two layer names"};
    b.layerRules.emplace_back(r[0].get<std::string>(), r[1].get<std::string>());
  }
  b.keepInPlane = f.Flag("keepInPlane", true);
}

// ---------------------------------------------------------------- riders

void ReadRiders(const json& doc, RiderSet& set) {
  // Reads one skeleton for the whole set, then the list of looks. Riders differ only in name,
  // colours and the two scale factors; bone lengths, masses and joints are shared.
  Fields f(doc, "", {"units", "skeleton", "riders"});
  Fields sk = f.Child("skeleton",
                      {"chest", "head", "headRadius", "shoulderWidth", "hipWidth", "upperArm", "lowerArm", "upperLeg",
                       "lowerLeg", "senseRadius", "angularDrag", "radii", "masses", "joints"},
                      /*required=*/true);
  SkeletonTemplate& s = set.skeleton;
  s.chest = sk.Vector("chest", {}, kCoordinate);
  s.head = sk.Vector("head", {}, kCoordinate);
  s.headRadius = sk.Number("headRadius", s.headRadius, kSolid);
  s.shoulderWidth = sk.Number("shoulderWidth", s.shoulderWidth, kExtent);
  s.hipWidth = sk.Number("hipWidth", s.hipWidth, kExtent);
  s.upperArm = sk.Number("upperArm", s.upperArm, kSolid);
  s.lowerArm = sk.Number("lowerArm", s.lowerArm, kSolid);
  s.upperLeg = sk.Number("upperLeg", s.upperLeg, kSolid);
  s.lowerLeg = sk.Number("lowerLeg", s.lowerLeg, kSolid);
  s.senseRadius = sk.Number("senseRadius", s.senseRadius, kSolid);
  s.angularDrag = sk.Number("angularDrag", s.angularDrag, kAmount);
  Fields radii = sk.Child("radii", {"hips", "spine", "arm", "leg"});
  s.radii.hips = radii.Number("hips", s.radii.hips, kSolid);
  s.radii.spine = radii.Number("spine", s.radii.spine, kSolid);
  s.radii.arm = radii.Number("arm", s.radii.arm, kSolid);
  s.radii.leg = radii.Number("leg", s.radii.leg, kSolid);
  Fields masses = sk.Child("masses", {"hips", "spine", "head", "upperArm", "lowerArm", "upperLeg", "lowerLeg"});
  auto& m = s.masses;
  m.hips = masses.Number("hips", m.hips, kMass);
  m.spine = masses.Number("spine", m.spine, kMass);
  m.head = masses.Number("head", m.head, kMass);
  m.upperArm = masses.Number("upperArm", m.upperArm, kMass);
  m.lowerArm = masses.Number("lowerArm", m.lowerArm, kMass);
  m.upperLeg = masses.Number("upperLeg", m.upperLeg, kMass);
  m.lowerLeg = masses.Number("lowerLeg", m.lowerLeg, kMass);
  Fields joints = sk.Child("joints", {"spine", "neck", "shoulder", "elbow", "hip", "knee"});
  // One key list for all six joints. It has no "at", so a rider joint that gives a position is
  // refused as having an unknown field.
  const std::initializer_list<const char*> hingeKeys = {"limits", "spring", "damper"};
  s.spine = ReadHinge(joints.Child("spine", hingeKeys));
  s.neck = ReadHinge(joints.Child("neck", hingeKeys));
  s.shoulder = ReadHinge(joints.Child("shoulder", hingeKeys));
  s.elbow = ReadHinge(joints.Child("elbow", hingeKeys));
  s.hip = ReadHinge(joints.Child("hip", hingeKeys));
  s.knee = ReadHinge(joints.Child("knee", hingeKeys));

  // Tested separately because List returns an empty array for an absent key, and the message would
  // then be the one for an empty list.
  if (!f.Has("riders")) throw Problem{"riders", "is missing"};
  const json& riders = f.List("riders");
  if (riders.empty()) throw Problem{"riders", "must list at least one rider"};
  for (size_t i = 0; i < riders.size(); ++i) {
    // Error paths count from 0 and default names from 1: the first entry is "riders[0]" in a
    // message but "Rider1" when it has no name.
    Fields r(riders[i], "riders[" + std::to_string(i) + "]", {"name", "suit", "trim", "helmet", "scale", "massScale"});
    RiderLook look;
    look.name = r.Text("name", "Rider" + std::to_string(i + 1));
    // Must be read before trim and helmet, which fall back to it: a rider that gives only a suit
    // colour is that colour throughout.
    look.suit = r.Colour("suit", look.suit);
    look.trim = r.Colour("trim", look.suit);
    look.helmet = r.Colour("helmet", look.suit);
    look.scale = r.Number("scale", 1, kScale);
    look.massScale = r.Number("massScale", 1, kScale);
    set.riders.push_back(look);
  }
}

// Parses a document and reads it into `out`; errors as "FILE: FIELD: problem".
template <class Record, class Reader>
bool ParseDocument(std::string_view text, const std::string& fileName, Record* out, std::string* error, Reader read) {
  // Must live until `read` returns, since each Fields made there refers into it.
  json doc;
  std::string field, problem;
  // Text that is not valid JSON fails here with the same "FILE: FIELD: problem" form as a bad
  // value. Both `error` and `out` may be null, so a caller can ask only whether the text is sound.
  if (!bw::DataFile::ParseJson(text, &doc, &field, &problem)) {
    if (error) *error = fileName + ": " + field + ": " + problem;
    return false;
  }
  try {
    // Read into a fresh record and moved to `out` only at the end, so after a failure `out` still
    // holds what it held before. The fresh record also supplies the defaults the readers use.
    Record r;
    read(doc, r);
    if (out) *out = std::move(r);
    return true;
  } catch (const Problem& p) {
    if (error) *error = fileName + ": " + p.field + ": " + p.what;
    return false;
  }
}

}  // namespace

bool BikeTemplate::Parse(std::string_view text, const std::string& fileName, int number, BikeTemplate* out,
                         std::string* error) {
  // The lambda carries `number` into ReadBike, because ParseDocument calls its reader with just
  // the document and the record. The number serves only as the fallback name, "Bike3" for 3.
  return ParseDocument(text, fileName, out, error, [number](const json& doc, BikeTemplate& b) { ReadBike(doc, number, b); });
}

bool RiderSet::Parse(std::string_view text, const std::string& fileName, RiderSet* out, std::string* error) {
  return ParseDocument(text, fileName, out, error, ReadRiders);
}

// ---------------------------------------------------------------- built in

BikeTemplate BikeTemplate::BuiltIn() {
  using bw::Color;
  using Kind = ColliderTemplate::Kind;
  const Color paint{0.6f, 0.6f, 0.62f, 1}, tyre{0.08f, 0.08f, 0.08f, 1};
  // Sets what differs between the five parts; drag and the centre of mass keep the record's
  // defaults. These values go straight into the records without passing the range checks of the
  // readers, so an edit here gets no error line.
  auto part = [](bw::Vec3 position, float angle, float mass, float angularDrag) {
    PartTemplate p;
    p.position = position;
    p.angle = angle;
    p.mass = mass;
    p.angularDrag = angularDrag;
    return p;
  };
  auto box = [](bw::Vec3 size) {
    ColliderTemplate c;
    c.size = size;
    return c;
  };
  auto wheel = [] {
    ColliderTemplate c;
    c.kind = Kind::Sphere;
    // Tied to two other numbers: the wheels sit at y = 0.33, so this radius makes them touch the
    // ground at y = 0, and the tyres are drawn 0.66 across, twice the radius. Change them
    // together.
    c.radius = 0.33f;
    c.friction = 1.6f;
    return c;
  };
  auto look = [](bw::VisualShape shape, bw::Vec3 size, int axis, Color color) {
    VisualTemplate v;
    v.shape = shape;
    v.size = size;
    v.axis = axis;
    v.color = color;
    return v;
  };

  // Fields not set below, such as the dirt settings, keep the defaults of their types.
  BikeTemplate b;
  b.name = "Bike";
  b.controller.speed = 55;
  b.controller.groundedWeightFactor = 40;
  b.controller.wheelieStrength = 14;
  b.controller.leanBackwardTargetPosition = {-0.16f, -0.04f, 0};
  b.controller.leanForwardTargetPosition = {0.2f, 0.03f, 0};
  b.frame = part({0, 0.72f, 0}, 0, 7, 0.3f);
  b.frame.centerOfMass = bw::Vec3{0, -0.08f, 0};
  b.frame.colliders = {box({1.0f, 0.28f, 0.18f})};
  b.frame.visuals = {look(bw::VisualShape::Box, {1.0f, 0.28f, 0.2f}, 1, paint)};
  // The geometry has to line up by hand. Half the length, 0.275, turned by 23.7 degrees is about
  // (0.25, 0.11), so the fork runs from (-0.68, 0.33), the centre of the rear wheel, to (-0.18,
  // 0.55), the swing pivot set below.
  b.rearFork = part({-0.43f, 0.44f, 0}, 23.7f, 0.8f, 0.05f);
  b.rearFork.colliders = {box({0.55f, 0.07f, 0.16f})};
  b.rearFork.visuals = {look(bw::VisualShape::Box, {0.55f, 0.07f, 0.16f}, 1, paint)};
  b.rearWheel = part({-0.68f, 0.33f, 0}, 0, 1.2f, 0.05f);
  b.rearWheel.colliders = {wheel()};
  b.rearWheel.visuals = {look(bw::VisualShape::Cylinder, {0.66f, 0.18f, 0}, 2, tyre)};
  // Here the long side is y: half of 0.56 turned by 22.9 degrees puts the lower end at about
  // (0.72, 0.33), the centre of the front wheel, and the upper end at about (0.50, 0.85), by the
  // upper front corner of the frame box.
  b.frontFork = part({0.61f, 0.59f, 0}, 22.9f, 0.8f, 0.05f);
  b.frontFork.colliders = {box({0.08f, 0.56f, 0.16f})};
  b.frontFork.visuals = {look(bw::VisualShape::Box, {0.08f, 0.56f, 0.2f}, 1, paint)};
  b.frontWheel = part({0.72f, 0.33f, 0}, 0, 1.0f, 0.05f);
  b.frontWheel.colliders = {wheel()};
  b.frontWheel.visuals = {look(bw::VisualShape::Cylinder, {0.66f, 0.16f, 0}, 2, tyre)};
  // The upper end of the rear fork; moving or turning the fork means moving this point too.
  b.rearSwing.at = bw::Vec3{-0.18f, 0.55f, 0};
  b.rearSwing.limits = std::make_pair(-14.f, 14.f);
  b.rearSwing.spring = 420.f;
  b.rearSwing.damper = 22;
  b.frontSuspension = {0.09f, 1600, 70};
  b.seat.hips = {-0.22f, 1.02f, 0};
  b.seat.grips = {0.38f, 1.12f, 0};
  b.seat.gripWidth = 0.26f;
  b.seat.pegs = {-0.1f, 0.52f, 0};
  b.seat.pegWidth = 0.2f;
  // Filled by position, like frontSuspension above, so reordering the fields of the type would
  // silently give these numbers other meanings.
  b.seat.hipsDrive = {0.22f, 25, 320, 24, 40, 3};
  b.layerRules = {{"Ragdoll", "Ragdoll"}};
  return b;
}

RiderSet RiderSet::BuiltIn() {
  RiderSet set;
  // Arm and leg lengths, masses and the other fields not named below stay at the defaults of
  // SkeletonTemplate.
  SkeletonTemplate& s = set.skeleton;
  s.chest = {0.12f, 0.42f, 0};
  s.head = {0.06f, 0.2f, 0};
  s.hipWidth = 0.15f;
  // In the order hips, spine, arm, leg.
  s.radii = {0.12f, 0.12f, 0.045f, 0.06f};
  // Limits are in degrees. Leaving out the spring keeps it empty, which is how the shoulders,
  // elbows, hips and knees below get limits alone, while the spine and neck also get a spring and
  // a damper.
  auto hinge = [](float lo, float hi, std::optional<float> spring = {}, float damper = 0) {
    HingeTemplate h;
    h.limits = std::make_pair(lo, hi);
    h.spring = spring;
    h.damper = damper;
    return h;
  };
  s.spine = hinge(-20, 35, 40.f, 3);
  s.neck = hinge(-35, 35, 8.f, 0.5f);
  s.shoulder = hinge(-100, 100);
  s.elbow = hinge(-130, 130);
  s.hip = hinge(-110, 60);
  s.knee = hinge(-140, 140);
  RiderLook rider;
  rider.name = "Rider";
  rider.suit = {0.85f, 0.9f, 1.0f, 1};
  rider.trim = {0.4f, 0.55f, 0.9f, 1};
  rider.helmet = {0.95f, 0.97f, 1.0f, 1};
  // The set must not be empty: ReadRiders demands at least one rider of a document, and this entry
  // keeps the same rule for the built-in set.
  set.riders.push_back(rider);
  return set;
}
