#include "game/LevelLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/device/DataFile.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Setting.hpp"

namespace {

using nlohmann::json;

const std::set<std::string> kTags = {"Ground", "Obstacles", "Checkpoint", "Finish", "FinalPlane", "Untagged"};
const std::set<std::string> kLevelKeys = {"name", "pieces"};
const std::set<std::string> kPieceKeys = {"tag", "shape", "position", "size", "angle", "surface",
                                          "thickness", "depth", "color"};
constexpr float kDefaultDepth = 4.f;      // metres along z
constexpr float kDefaultThickness = 1.f;  // metres below a surface
constexpr size_t kMaxFileBytes = 1 << 20;  // a shipped level is a few kilobytes

// The first problem found, as "field: problem".
struct Problem {
  std::string field, what;
};

// What a level can hold: the physics runs in single precision, so pieces stay
// within a few kilometres of the start and are neither specks nor continents.
struct Range {
  double lo, hi;
  const char* says;  // the rule as the error line gives it
};
constexpr Range kReach{-5000, 5000, "must lie within 5000 m of the start"};
constexpr Range kExtent{0.01, 5000, "must be from 0.01 to 5000 m"};
constexpr Range kTurn{-360, 360, "must be from -360 to 360 degrees"};

float ReadNumber(const json& j, const std::string& field, const Range& range) {
  if (!j.is_number()) throw Problem{field, "must be a number"};
  const double v = j.get<double>();
  if (!(v >= range.lo && v <= range.hi)) throw Problem{field, range.says};
  return static_cast<float>(v);
}

void ReadVec(const json& j, const std::string& field, int minN, int maxN, const Range& range, float* out) {
  if (!j.is_array() || static_cast<int>(j.size()) < minN || static_cast<int>(j.size()) > maxN)
    throw Problem{field, "must be an array of " + std::to_string(minN) +
                             (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers"};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw Problem{field, "must be an array of numbers"};
    out[i] = ReadNumber(j[i], field, range);
  }
}

bw::Color ReadColor(const json& j, const std::string& field) {
  unsigned r = 0, g = 0, b = 0;
  char tail = 0;
  if (!j.is_string() || j.get<std::string>().size() != 7 ||
      std::sscanf(j.get<std::string>().c_str(), "#%2x%2x%2x%c", &r, &g, &b, &tail) != 3)
    throw Problem{field, "must be a colour \"#rrggbb\""};
  return bw::Color::FromBytes(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

void CheckKeys(const json& j, const std::set<std::string>& known, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) throw Problem{where + bw::DataFile::Excerpt(std::string_view(it.key())), "unknown field"};
}

LevelPiece ReadPiece(const json& j, const std::string& at) {
  if (!j.is_object()) throw Problem{at, "must be an object"};
  CheckKeys(j, kPieceKeys, at + ".");
  LevelPiece p;
  if (!j.contains("tag") || !j["tag"].is_string()) throw Problem{at + ".tag", "must be a string"};
  p.tag = j["tag"].get<std::string>();
  if (!kTags.count(p.tag))
    throw Problem{at + ".tag", "unknown tag \"" + bw::DataFile::Excerpt(std::string_view(p.tag)) + "\" (Ground, Obstacles, Checkpoint, Finish, FinalPlane, Untagged)"};
  if (j.contains("shape")) {
    if (!j["shape"].is_string()) throw Problem{at + ".shape", "must be a string"};
    const std::string s = j["shape"].get<std::string>();
    if (s == "box") p.shape = bw::VisualShape::Box;
    else if (s == "cylinder") p.shape = bw::VisualShape::Cylinder;
    else if (s == "sphere") p.shape = bw::VisualShape::Sphere;
    else throw Problem{at + ".shape", "unknown shape \"" + bw::DataFile::Excerpt(std::string_view(s)) + "\" (box, cylinder, sphere)"};
  }
  float depth = kDefaultDepth;
  if (j.contains("depth")) depth = ReadNumber(j["depth"], at + ".depth", kExtent);

  const bool bySurface = j.contains("surface"), byPosition = j.contains("position");
  if (bySurface == byPosition) throw Problem{at, "needs exactly one of \"surface\" and \"position\""};
  if (bySurface) {
    // A slab whose top face runs from the first point to the second.
    const json& s = j["surface"];
    if (!s.is_array() || s.size() != 2) throw Problem{at + ".surface", "must be two points [[x, y], [x, y]]"};
    float a[2] = {}, b[2] = {};
    ReadVec(s[0], at + ".surface[0]", 2, 2, kReach, a);
    ReadVec(s[1], at + ".surface[1]", 2, 2, kReach, b);
    float t = kDefaultThickness;
    if (j.contains("thickness")) t = ReadNumber(j["thickness"], at + ".thickness", kExtent);
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len >= kExtent.lo && len <= kExtent.hi))
      throw Problem{at + ".surface", "must have its two points from 0.01 to 5000 m apart"};
    const float ang = std::atan2(dy, dx);
    // Centre: the surface midpoint moved half the thickness along the slab's down normal.
    const bw::Vec3 down{std::sin(ang), -std::cos(ang), 0};
    p.position = bw::Vec3{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0} + down * (t / 2);
    p.size = {len, t, depth};
    p.angle = ang * bw::kRad2Deg;
    if (j.contains("size") || j.contains("angle")) throw Problem{at, "\"surface\" takes no \"size\" or \"angle\""};
  } else {
    float pos[3] = {0, 0, 0};
    ReadVec(j["position"], at + ".position", 2, 3, kReach, pos);
    p.position = {pos[0], pos[1], pos[2]};
    if (!j.contains("size")) throw Problem{at + ".size", "is missing"};
    float sz[3] = {1, 1, depth};
    ReadVec(j["size"], at + ".size", 2, 3, kExtent, sz);
    p.size = {sz[0], sz[1], sz[2]};
    if (j.contains("angle")) p.angle = ReadNumber(j["angle"], at + ".angle", kTurn);
    if (j.contains("thickness")) throw Problem{at + ".thickness", "only goes with \"surface\""};
  }
  if (j.contains("color")) p.color = ReadColor(j["color"], at + ".color");
  return p;
}

// ---------------------------------------------------------------- kinds
// Building blocks made of several pieces, written as one entry with a "kind".

const std::set<std::string> kKinds = {"steps", "kickers", "seesaw", "ceiling"};
constexpr Range kCount{1, 50, "must be from 1 to 50"};
constexpr Range kRise{-50, 50, "must be from -50 to 50 m"};
constexpr Range kMassRange{1, 1000, "must be from 1 to 1000 kg"};
constexpr Range kSwing{1, 60, "must be from 1 to 60 degrees"};

struct KindReader {
  const json& j;
  std::string at;
  KindReader(const json& jj, std::string a, const std::set<std::string>& keys) : j(jj), at(std::move(a)) {
    CheckKeys(j, keys, at + ".");
  }
  float Number(const char* key, const Range& r, float fallback) const {
    return j.contains(key) ? ReadNumber(j[key], at + "." + key, r) : fallback;
  }
  float Need(const char* key, const Range& r) const {
    if (!j.contains(key)) throw Problem{at + "." + key, "is missing"};
    return ReadNumber(j[key], at + "." + key, r);
  }
  bw::Vec3 Point(const char* key) const {
    if (!j.contains(key)) throw Problem{at + "." + key, "is missing"};
    float v[2] = {};
    ReadVec(j[key], at + "." + key, 2, 2, kReach, v);
    return {v[0], v[1], 0};
  }
  bw::Color Color(bw::Color fallback) const { return j.contains("color") ? ReadColor(j["color"], at + ".color") : fallback; }
};

// A box whose top face runs from a to b, `thickness` deep below it.
LevelPiece Slab(const std::string& tag, bw::Vec3 a, bw::Vec3 b, float thickness, float depth, bw::Color c) {
  LevelPiece p;
  p.tag = tag;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float ang = std::atan2(dy, dx);
  const bw::Vec3 down{std::sin(ang), -std::cos(ang), 0};
  p.position = (a + b) * 0.5f + down * (thickness / 2);
  p.size = {std::sqrt(dx * dx + dy * dy), thickness, depth};
  p.angle = ang * bw::kRad2Deg;
  p.color = c;
  return p;
}

LevelPiece Block(const std::string& tag, bw::Vec3 centre, bw::Vec3 size, bw::Color c) {
  LevelPiece p;
  p.tag = tag;
  p.position = centre;
  p.size = size;
  p.color = c;
  return p;
}

const bw::Color kTrack = bw::Color::FromBytes(0xc9, 0xa2, 0x62);
const bw::Color kRamp = bw::Color::FromBytes(0xd0, 0x7a, 0x32);
const bw::Color kHazard = bw::Color::FromBytes(0xb8, 0x32, 0x28);
const bw::Color kTimber = bw::Color::FromBytes(0x6b, 0x4a, 0x2a);

void ReadKind(const json& j, const std::string& at, std::vector<LevelPiece>& out) {
  if (!j["kind"].is_string()) throw Problem{at + ".kind", "must be a string"};
  const std::string kind = j["kind"].get<std::string>();
  if (!kKinds.count(kind)) throw Problem{at + ".kind", "unknown kind \"" + bw::DataFile::Excerpt(std::string_view(kind)) + "\" (steps, kickers, seesaw, ceiling)"};
  if (kind == "steps") {
    // Treads of `run` metres, each `rise` above the last (below, when negative),
    // starting at `from`; solid down to a metre under the lowest one.
    KindReader r(j, at, {"kind", "from", "count", "rise", "run", "depth", "color"});
    const bw::Vec3 from = r.Point("from");
    const int count = static_cast<int>(r.Need("count", kCount));
    const float rise = r.Need("rise", kRise), run = r.Need("run", kExtent), depth = r.Number("depth", kExtent, 6);
    const bw::Color c = r.Color(kTrack);
    const float floor = std::min(from.y, from.y + rise * count) - 1.f;
    for (int i = 1; i <= count; ++i) {
      const float top = from.y + rise * i, x0 = from.x + run * (i - 1);
      out.push_back(Slab("Ground", {x0, top, 0}, {x0 + run, top, 0}, top - floor, depth, c));
    }
  } else if (kind == "kickers") {
    // A row of ramps on flat ground at `from`: each `length` long and `height`
    // high at its lip, one every `spacing` metres, with a block under the lip.
    KindReader r(j, at, {"kind", "from", "count", "length", "height", "spacing", "depth", "color"});
    const bw::Vec3 from = r.Point("from");
    const int count = static_cast<int>(r.Need("count", kCount));
    const float length = r.Need("length", kExtent), height = r.Need("height", kExtent);
    const float spacing = r.Number("spacing", kExtent, length * 3), depth = r.Number("depth", kExtent, 6);
    const bw::Color c = r.Color(kRamp);
    constexpr float kLip = 0.4f;  // metres of the block under the lip
    for (int i = 0; i < count; ++i) {
      const float x = from.x + spacing * i;
      // A toe at half the pitch, so a bike is lifted rather than slammed.
      const bw::Vec3 toe{x + length * 0.4f, from.y + height * 0.2f, 0};
      out.push_back(Slab("Ground", {x, from.y, 0}, toe, 0.3f, depth, c));
      out.push_back(Slab("Ground", toe, {x + length, from.y + height, 0}, 0.3f, depth, c));
      out.push_back(Block("Ground", {x + length - kLip / 2, from.y + height / 2 - 0.15f, 0}, {kLip, height - 0.3f + 0.01f, depth},
                          c));
    }
  } else if (kind == "seesaw") {
    // A plank that turns about its centre, on a stand rising `height` from
    // `position` (by default just high enough for an end to touch the
    // ground at full swing). It starts at `tilt` degrees, by default with its
    // near end down, so a bike rides up it and tips it over; a wedge leads
    // onto the end that rests down.
    KindReader r(j, at, {"kind", "position", "length", "thickness", "height", "tilt", "swing", "mass", "depth", "color"});
    const bw::Vec3 foot = r.Point("position");
    const float length = r.Need("length", kExtent), thickness = r.Number("thickness", kExtent, 0.3f);
    LevelPiece plank;
    plank.tag = "Ground";
    plank.swing = r.Number("swing", kSwing, 15);
    const float height = r.Number("height", kExtent, length / 2 * std::sin(plank.swing * bw::kDeg2Rad) + thickness / 2);
    plank.position = foot + bw::Vec3{0, height, 0};
    plank.size = {length, thickness, r.Number("depth", kExtent, 4)};
    plank.angle = r.Number("tilt", kTurn, plank.swing);
    if (std::fabs(plank.angle) > plank.swing) throw Problem{at + ".tilt", "must lie within the swing"};
    plank.mass = r.Number("mass", kMassRange, 25);
    plank.color = r.Color(kTimber);
    out.push_back(Block("Untagged", foot + bw::Vec3{0, height / 2, 0}, {0.5f, height, 1.2f}, kTimber));
    out.push_back(plank);
    // A wedge up to the top of the end that rests down, so a bike rolls onto it.
    const float a = plank.angle * bw::kDeg2Rad, side = plank.angle >= 0 ? -1.f : 1.f;
    const bw::Vec3 end = plank.position + bw::Vec3{std::cos(a), std::sin(a), 0} * (side * length / 2) +
                         bw::Vec3{-std::sin(a), std::cos(a), 0} * (thickness / 2);
    // It stops short of the plank, which swings toward it on its way over.
    const bw::Vec3 top = end + bw::Vec3{side * 0.2f, -0.04f, 0};
    if (top.y > foot.y + 0.01f) {
      const bw::Vec3 toe{top.x + side * 1.5f, foot.y, 0};
      out.push_back(side < 0 ? Slab("Ground", toe, top, 0.2f, plank.size.z, plank.color)
                             : Slab("Ground", top, toe, 0.2f, plank.size.z, plank.color));
    }
  } else {
    // A deadly beam whose underside runs along `under`, held by posts behind
    // the track that stand on `ground` (a height, default 0).
    KindReader r(j, at, {"kind", "under", "thickness", "ground", "depth", "color"});
    if (!j.contains("under") || !j["under"].is_array() || j["under"].size() != 2)
      throw Problem{at + ".under", "must be two points [[x, y], [x, y]]"};
    float a[2] = {}, b[2] = {};
    ReadVec(j["under"][0], at + ".under[0]", 2, 2, kReach, a);
    ReadVec(j["under"][1], at + ".under[1]", 2, 2, kReach, b);
    const float t = r.Number("thickness", kExtent, 0.5f), depth = r.Number("depth", kExtent, 6);
    const bw::Color c = r.Color(kHazard);
    out.push_back(Slab("Obstacles", {a[0], a[1] + t, 0}, {b[0], b[1] + t, 0}, t, depth, c));
    const float ground = r.Number("ground", kReach, 0);  // where the posts stand
    for (int end = 0; end < 2; ++end) {
      const float x = end ? b[0] : a[0], top = (end ? b[1] : a[1]) + t;
      if (top > ground) out.push_back(Block("Untagged", {x, (top + ground) / 2, -depth / 2 - 0.3f}, {0.3f, top - ground, 0.3f}, kTimber));
    }
  }
}

const bw::Setting<std::string> levelFolder("game", {.name = "levelFolder",
                                                   .value = std::string(BW_ASSET_DIR) + "/levels",
                                                   .about = "the folder of the level files",
                                                   .valueNote = "`assets/levels`"});

// ---------------------------------------------------------------- cost limits
// A valid level can still cost without bound: the physics keeps a pair for
// every two colliders whose boxes overlap and tests it every step, so
// overlaps, not pieces, are what a stack of rows multiplies. The limits sit
// far above the shipped levels (shown by a test) and far below a stall.

// The box a piece takes in the world, turned about z.
struct Bounds {
  float lo[3], hi[3];
};

Bounds BoundsOf(const LevelPiece& p) {
  const float a = p.angle * bw::kDeg2Rad, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  const float h[3] = {(c * p.size.x + s * p.size.y) / 2, (s * p.size.x + c * p.size.y) / 2, p.size.z / 2};
  const float at[3] = {p.position.x, p.position.y, p.position.z};
  Bounds b{};
  for (int k = 0; k < 3; ++k) {
    b.lo[k] = at[k] - h[k];
    b.hi[k] = at[k] + h[k];
  }
  return b;
}

// Throws for the entry (`rowOf` maps pieces to their entries) that makes the
// level pass a limit.
void CheckCost(const std::vector<LevelPiece>& pieces, const std::vector<size_t>& rowOf) {
  auto row = [&](size_t piece) { return "pieces[" + std::to_string(rowOf[piece]) + "]"; };
  if (pieces.size() > LevelLibrary::kMaxPieces)
    throw Problem{row(LevelLibrary::kMaxPieces), "makes more than " + std::to_string(LevelLibrary::kMaxPieces) + " pieces"};
  std::vector<size_t> order;
  std::vector<Bounds> bounds(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].tag != "Untagged") {  // scenery has no collider
      bounds[i] = BoundsOf(pieces[i]);
      order.push_back(i);
    }
  // Along x, each piece against those that start before it ends.
  // (Ties in file order, so the entry named is always the same.)
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return bounds[a].lo[0] < bounds[b].lo[0] || (bounds[a].lo[0] == bounds[b].lo[0] && a < b);
  });
  std::vector<size_t> overlaps(pieces.size(), 0);
  size_t pairs = 0;
  for (size_t oi = 0; oi < order.size(); ++oi) {
    const Bounds& a = bounds[order[oi]];
    for (size_t oj = oi + 1; oj < order.size() && bounds[order[oj]].lo[0] <= a.hi[0]; ++oj) {
      const Bounds& b = bounds[order[oj]];
      if (a.lo[1] > b.hi[1] || b.lo[1] > a.hi[1] || a.lo[2] > b.hi[2] || b.lo[2] > a.hi[2]) continue;
      const size_t later = std::max(order[oi], order[oj]);  // the entry that added this overlap
      if (++overlaps[order[oi]] > LevelLibrary::kMaxOverlapsEach || ++overlaps[order[oj]] > LevelLibrary::kMaxOverlapsEach)
        throw Problem{row(overlaps[order[oi]] > LevelLibrary::kMaxOverlapsEach ? order[oi] : order[oj]),
                      "overlaps more than " + std::to_string(LevelLibrary::kMaxOverlapsEach) + " other pieces"};
      if (++pairs > LevelLibrary::kMaxOverlaps)
        throw Problem{row(later), "brings the overlapping pieces past " + std::to_string(LevelLibrary::kMaxOverlaps) + " pairs"};
    }
  }
}

}  // namespace

std::string LevelLibrary::Folder() { return levelFolder.Get(); }

std::string LevelLibrary::PathOf(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", index);
  return Folder() + "/" + name;
}

int LevelLibrary::Count() {
  int n = 0;
  while (n < 100 && bw::DataFile::Exists(PathOf(n))) ++n;
  return n;
}

bool LevelLibrary::Parse(const std::string& text, const std::string& fileName, LevelData* out, std::string* error) {
  json doc;
  std::string field, problem;
  if (!bw::DataFile::ParseJson(text, &doc, &field, &problem)) {
    if (error) *error = fileName + ": " + field + ": " + problem;
    return false;
  }
  try {
    if (!doc.is_object()) throw Problem{"(document)", "must be an object"};
    CheckKeys(doc, kLevelKeys, "");
    LevelData level;
    if (!doc.contains("name") || !doc["name"].is_string()) throw Problem{"name", "must be a string"};
    level.name = doc["name"].get<std::string>();
    if (!doc.contains("pieces") || !doc["pieces"].is_array()) throw Problem{"pieces", "must be an array"};
    const json& pieces = doc["pieces"];
    std::vector<size_t> rowOf;  // the entry each piece came from
    for (size_t i = 0; i < pieces.size() && level.pieces.size() <= kMaxPieces; ++i) {
      const std::string at = "pieces[" + std::to_string(i) + "]";
      if (pieces[i].is_object() && pieces[i].contains("kind")) ReadKind(pieces[i], at, level.pieces);
      else level.pieces.push_back(ReadPiece(pieces[i], at));
      rowOf.resize(level.pieces.size(), i);
    }
    CheckCost(level.pieces, rowOf);
    if (level.Count("Finish") == 0) throw Problem{"pieces", "has no piece tagged \"Finish\""};
    if (level.Count("FinalPlane") == 0) throw Problem{"pieces", "has no piece tagged \"FinalPlane\""};
    if (level.Count("Ground") == 0) throw Problem{"pieces", "has no piece tagged \"Ground\""};
    level.file = fileName;
    if (out) *out = std::move(level);
    return true;
  } catch (const Problem& p) {
    if (error) *error = fileName + ": " + p.field + ": " + p.what;
    return false;
  }
}

bool LevelLibrary::LoadFile(const std::string& path, LevelData* out, std::string* error) {
  const std::string name = std::filesystem::path(path).filename().string();
  std::string text, problem;
  if (!bw::DataFile::Read(path, kMaxFileBytes, &text, &problem)) {
    if (error) *error = name + ": (file): " + problem;
    return false;
  }
  return Parse(text, name, out, error);
}

LevelData LevelLibrary::Load(int index) {
  LevelData level;
  std::string error;
  if (index < 0) error = "level index " + std::to_string(index) + ": (file): no such level";
  else if (LoadFile(PathOf(index), &level, &error)) return level;
  bw::Log::Error(error + "; playing the safe level");
  return SafeLevel();
}

LevelData LevelLibrary::SafeLevel() {
  LevelData l;
  l.name = "Safe";
  const bw::Color grass = bw::Color::FromBytes(0x5d, 0x8a, 0x3c), dirt = bw::Color::FromBytes(0x7a, 0x5a, 0x3a);
  l.pieces.push_back({"Ground", bw::VisualShape::Box, {60, -0.5f, 0}, {140, 1, 6}, 0, grass});
  l.pieces.push_back({"Finish", bw::VisualShape::Box, {120, 2, 0}, {1, 4, 4}, 0, bw::Color(1, 1, 1, 0.5f)});
  l.pieces.push_back({"FinalPlane", bw::VisualShape::Box, {60, -30, 0}, {2000, 1, 50}, 0, dirt});
  return l;
}
