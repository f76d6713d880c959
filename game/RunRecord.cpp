/*
 * Turns a recorded ride into JSON text and back, and ties it to the content it was ridden on.
 * Stamp stores hashes of the level file and the bike's templates, so it has to run before ToText
 * for them to be saved; Matches later hashes both again and compares. The per-step lists are
 * packed as runs of equal steps to keep the text short.
 */
#include "game/RunRecord.hpp"

#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "game/InputTrack.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/device/DataFile.hpp"

namespace {

using nlohmann::json;

constexpr int kVersion = 1;
constexpr size_t kMaxSteps = 60 * 60 * 50;  // an hour of riding

// A float as the hex of its bits, so it reads back exactly.
std::string Bits(float f) {
  // 1.0f gives 3f800000. The width is fixed at eight digits, which lets FromBits find a float by
  // its offset.
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", u);
  return buf;
}

// Reads eight lowercase hex digits from `at`; a short string or another character returns false
// and leaves *out untouched.
bool FromBits(const std::string& s, size_t at, float* out) {
  if (at + 8 > s.size()) return false;
  uint32_t u = 0;
  for (size_t i = at; i < at + 8; ++i) {
    const char c = s[i];
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) return false;
    u = u << 4 | static_cast<uint32_t>(v);
  }
  std::memcpy(out, &u, sizeof u);
  return true;
}

}  // namespace

bool RunRecord::Matches() const {
  return levelHash == InputTrack::HashFile(LevelLibrary::PathOf(level)) && templateHash == InputTrack::HashTemplates(bike);
}

void RunRecord::Stamp() {
  levelHash = InputTrack::HashFile(LevelLibrary::PathOf(level));
  templateHash = InputTrack::HashTemplates(bike);
}

std::string RunRecord::ToText() const {
  // Both per-step lists as runs of equal steps: [count, value].
  json controlRuns = json::array(), leanRuns = json::array();
  // Steps 1, 1, 1, 0 become [3, 1], [1, 0].
  for (size_t i = 0; i < controls.size();) {
    size_t j = i;
    while (j < controls.size() && controls[j] == controls[i]) ++j;
    controlRuns.push_back(json::array({j - i, controls[i]}));
    i = j;
  }
  for (size_t i = 0; i < lean.size();) {
    size_t j = i;
    while (j < lean.size() && lean[j] == lean[i]) ++j;
    leanRuns.push_back(json::array({j - i, Bits(lean[i].x) + Bits(lean[i].y) + Bits(lean[i].z)}));
    i = j;
  }
  json doc = {{"version", kVersion},       {"level", level},   {"bike", bike},     {"ghost", ghost},
              {"levelHash", levelHash},     {"templateHash", templateHash},         {"score", score},
              {"splits", splits},           {"end", {end.x, end.y, end.z}},          {"controls", controlRuns},
              {"lean", leanRuns}};
  return doc.dump();
}

// Everything is read into a local record, and *out is assigned only after the last check, so a
// failed read leaves the caller's record as it was. A missing field or a wrong type throws inside
// the json library and comes back as false, with the message in *error if one was given.
bool RunRecord::FromText(const std::string& text, RunRecord* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  json doc;
  std::string field, problem;
  if (!bw::DataFile::ParseJson(text, &doc, &field, &problem)) return fail(field + ": " + problem);
  if (!doc.is_object()) return fail("(document): not a run");
  try {
    if (doc.at("version").get<int>() != kVersion) return fail("version: not " + std::to_string(kVersion));
    RunRecord r;
    r.level = doc.at("level").get<int>();
    r.bike = doc.at("bike").get<int>();
    r.ghost = doc.at("ghost").get<int>();
    r.levelHash = doc.at("levelHash").get<std::string>();
    r.templateHash = doc.at("templateHash").get<std::string>();
    r.score = doc.at("score").get<int>();
    r.splits = doc.at("splits").get<std::vector<float>>();
    const json& e = doc.at("end");
    r.end = {e.at(0).get<float>(), e.at(1).get<float>(), e.at(2).get<float>()};
    for (const json& run : doc.at("controls")) {
      const size_t n = run.at(0).get<size_t>();
      const int c = run.at(1).get<int>();
      // The list never exceeds kMaxSteps, so this subtraction cannot wrap, while adding n to the
      // size could. With 179990 steps read, a run of 11 is refused.
      if (c < 0 || c > 0xff || n > kMaxSteps - r.controls.size()) return fail("controls: bad run " + bw::DataFile::Excerpt(run));
      r.controls.insert(r.controls.end(), n, static_cast<uint8_t>(c));
    }
    for (const json& run : doc.at("lean")) {
      const size_t n = run.at(0).get<size_t>();
      const std::string bits = run.at(1).get<std::string>();
      bw::Vec3 v;
      if (bits.size() != 24 || !FromBits(bits, 0, &v.x) || !FromBits(bits, 8, &v.y) || !FromBits(bits, 16, &v.z) ||
          n > kMaxSteps - r.lean.size())
        return fail("lean: bad run " + bw::DataFile::Excerpt(run));
      r.lean.insert(r.lean.end(), n, v);
    }
    // Entry i of both lists belongs to the same step, so unequal lengths would leave some steps
    // without a pose or without controls.
    if (r.lean.size() != r.controls.size()) return fail("lean: not one pose per step");
    *out = std::move(r);
    return true;
  } catch (const json::exception& e) {
    return fail("(document): " + bw::DataFile::Excerpt(std::string_view(e.what()), 4 * bw::DataFile::kExcerptChars));
  }
}
