/*
 * Turns a ride's control bytes into JSON text and back, and fingerprints the files the ride
 * depends on. Writing collapses equal neighbouring steps into counted runs of letters and reading
 * expands them, so a new control needs a letter in both helpers. Loading does not compare the
 * stored fingerprints with the current files; the caller has to.
 */
#include "game/InputTrack.hpp"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/BikeFactory.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/device/DataFile.hpp"

namespace {

using nlohmann::json;

// Letters come out in a fixed order, so 5 (accelerate 1 plus lean back 4) becomes "AL".
std::string Letters(uint8_t c) {
  std::string s;
  if (c & InputTrack::kAccelerate) s += 'A';
  if (c & InputTrack::kBrake) s += 'B';
  if (c & InputTrack::kLeanBack) s += 'L';
  if (c & InputTrack::kLeanForward) s += 'F';
  return s.empty() ? "-" : s;
}

// Order and repeats do not matter, as each letter just sets its bit. An unknown letter fails
// before the output is written.
bool FromLetters(const std::string& s, uint8_t* out) {
  uint8_t c = 0;
  for (char ch : s) {
    switch (ch) {
      case 'A': c |= InputTrack::kAccelerate; break;
      case 'B': c |= InputTrack::kBrake; break;
      case 'L': c |= InputTrack::kLeanBack; break;
      case 'F': c |= InputTrack::kLeanForward; break;
      case '-': break;
      default: return false;
    }
  }
  *out = c;
  return true;
}

uint64_t Fnv(const std::string& bytes, uint64_t h = 1469598103934665603ull) {
  for (unsigned char ch : bytes) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

// A shipped track is some tens of kilobytes; levels and templates are under 1 MiB.
constexpr size_t kMaxReadBytes = 8 << 20;

bool ReadAll(const std::string& path, std::string* out, std::string* problem = nullptr) {
  return bw::DataFile::Read(path, kMaxReadBytes, out, problem);
}

std::string Hex(uint64_t h) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace

std::string InputTrack::ToJson() const {
  json runs = json::array();
  // j moves at least one past i, so the loop advances. Steps 1, 1, 5 give [2,"A"] and [1,"AL"].
  for (size_t i = 0; i < steps.size();) {
    size_t j = i;
    while (j < steps.size() && steps[j] == steps[i]) ++j;
    runs.push_back(json::array({static_cast<int>(j - i), Letters(steps[i])}));
    i = j;
  }
  json doc = {{"level", level},         {"bike", bike},   {"ghost", ghost},
              {"levelHash", levelHash}, {"templateHash", templateHash},
              {"finishStep", finishStep}, {"score", score}, {"runs", runs}};
  // One run per line keeps diffs of a re-recorded track readable.
  std::string s = "{\n";
  // Sets the field order, which the json object would otherwise sort by name. A field missing from
  // this list is not written.
  for (const char* k : {"level", "bike", "ghost", "levelHash", "templateHash", "finishStep", "score"})
    s += "  \"" + std::string(k) + "\": " + doc[k].dump() + ",\n";
  s += "  \"runs\": [\n";
  for (size_t i = 0; i < runs.size(); ++i) s += "    " + runs[i].dump() + (i + 1 < runs.size() ? ",\n" : "\n");
  s += "  ]\n}\n";
  return s;
}

bool InputTrack::FromJson(const std::string& text, InputTrack* out, std::string* error) {
  json doc;
  std::string field, problem;
  if (!bw::DataFile::ParseJson(text, &doc, &field, &problem)) {
    if (error) *error = field + ": " + problem;
    return false;
  }
  try {
    // Filled apart from the output, so a failure halfway leaves the caller's track untouched.
    InputTrack t;
    t.level = doc.at("level").get<int>();
    t.bike = doc.at("bike").get<int>();
    t.ghost = doc.at("ghost").get<int>();
    t.levelHash = doc.at("levelHash").get<std::string>();
    t.templateHash = doc.at("templateHash").get<std::string>();
    t.finishStep = doc.at("finishStep").get<int>();
    t.score = doc.at("score").get<int>();
    for (const json& run : doc.at("runs")) {
      const int n = run.at(0).get<int>();
      uint8_t c = 0;
      // A negative count must be refused here: cast to size_t below, it would become a huge
      // length.
      if (n < 0 || !FromLetters(run.at(1).get<std::string>(), &c)) {
        if (error) *error = "runs: bad run " + bw::DataFile::Excerpt(run);
        return false;
      }
      t.steps.insert(t.steps.end(), static_cast<size_t>(n), c);
    }
    *out = std::move(t);
    return true;
  } catch (const json::exception& e) {
    // Missing fields and wrong types throw from at() and get(), and end here as an error message.
    if (error) *error = bw::DataFile::Excerpt(std::string_view(e.what()), 4 * bw::DataFile::kExcerptChars);
    return false;
  }
}

bool InputTrack::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ToJson();
  return static_cast<bool>(out);
}

bool InputTrack::Load(const std::string& path, InputTrack* out, std::string* error) {
  std::string text, problem;
  if (!ReadAll(path, &text, &problem)) {
    if (error) *error = problem;
    return false;
  }
  return FromJson(text, out, error);
}

std::string InputTrack::PathOf(int levelIndex) {
  std::string p = LevelLibrary::PathOf(levelIndex);
  // Drops the five characters of ".json": level07.json becomes level07.track.json.
  return p.substr(0, p.size() - 5) + ".track.json";
}

std::string InputTrack::HashFile(const std::string& path) {
  std::string bytes;
  return ReadAll(path, &bytes) ? Hex(Fnv(bytes)) : std::string();
}

std::string InputTrack::HashTemplates(int bike) {
  const std::string dir = BikeFactory::DefaultDir();
  std::string a, b;
  ReadAll(dir + "/bike" + std::to_string(bike) + ".json", &a);
  ReadAll(dir + "/riders.json", &b);
  // The bike file's hash seeds the riders' hash, so one value covers both. Swapping the order
  // would make stored fingerprints mismatch.
  return Hex(Fnv(b, Fnv(a)));
}
