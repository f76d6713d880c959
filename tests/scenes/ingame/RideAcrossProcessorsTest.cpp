// The same recorded ride gives the same frames on every processor the game
// is built for. RideTable.json beside this file holds every shipped level's
// recorded ride as x86-64 steps it: a fingerprint of the bike frame's
// position and rotation after every frame, and the position once a second.
// A build for another processor (aarch64, run under qemu by
// scripts/test-aarch64.sh) must step each ride to the same bits; a fused
// multiply-add, a physics library built with other flags or a maths library
// that rounds otherwise shows as the first second where the rides part.
//
// After a ride, a level, a bike or the physics changed (levelcheck --record),
// write the table again on x86-64:
//   BW_WRITE_RIDE_TABLE=1 build/tests/test_scenes_ingame --gtest_filter='RideAcrossProcessors.*'
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/InputTrack.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/device/Log.hpp"
#include "scenes/LevelCheck.hpp"

namespace {
constexpr int kSampleEvery = 60;  // frames: one sample a second
const std::string kTable = std::string(BW_SOURCE_DIR) + "/tests/scenes/ingame/RideTable.json";

struct Ride {
  std::string track;  // fingerprint of the track file the ride played
  bool finished = false;
  int steps = 0, score = 0, frames = 0;
  std::string frameHash;  // FNV-1a over every frame's position and rotation bits
  std::vector<std::array<float, 2>> samples;  // x, y (metres)
};

void Mix(uint64_t& h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int k = 0; k < 4; ++k) {
    h ^= (bits >> (8 * k)) & 0xffu;
    h *= 1099511628211ull;
  }
}

Ride Trace(int level) {
  Ride r;
  InputTrack track;
  std::string error;
  if (!InputTrack::Load(InputTrack::PathOf(level), &track, &error)) {
    ADD_FAILURE() << "level " << level << ": " << error;
    return r;
  }
  r.track = InputTrack::HashFile(InputTrack::PathOf(level));
  uint64_t h = 1469598103934665603ull;
  LevelCheck::watch = [&](const Motorcycle_Controller& bike, int frame) {
    const bw::RigidBody* body = bike.body.get();
    if (!body) return;
    const bw::Vec3 p = body->position();
    const bw::Quat q = body->rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) Mix(h, v);
    if (frame % kSampleEvery == 0) r.samples.push_back({p.x, p.y});
    ++r.frames;
  };
  const LevelCheck::Outcome o = LevelCheck::Play(track);
  LevelCheck::watch = nullptr;
  r.finished = o.finished;
  r.steps = o.steps;
  r.score = o.score;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  r.frameHash = hex;
  return r;
}

// The maths library's functions that the physics step calls (Bullet's
// joints and quaternions, the bike's flips and ground ray), each over a grid
// of arguments: a fingerprint of the results' bits per function.
nlohmann::json MathsFingerprints() {
  using F1 = float (*)(float);
  struct One {
    const char* name;
    F1 f;
    float lo, hi;
  };
  const One ones[] = {{"sinf", ::sinf, -20, 20},   {"cosf", ::cosf, -20, 20},   {"tanf", ::tanf, -1.5f, 1.5f},
                      {"asinf", ::asinf, -1, 1},   {"acosf", ::acosf, -1, 1},   {"atanf", ::atanf, -50, 50},
                      {"expf", ::expf, -20, 20},   {"sqrtf", ::sqrtf, 0, 1000}, {"log2f", ::log2f, 0.001f, 100}};
  constexpr int kN = 200000;
  nlohmann::json out;
  for (const One& o : ones) {
    uint64_t h = 1469598103934665603ull;
    for (int k = 0; k < kN; ++k) Mix(h, o.f(o.lo + (o.hi - o.lo) * (static_cast<float>(k) / kN)));
    out[o.name] = h;
  }
  uint64_t atan2h = 1469598103934665603ull, hypoth = atan2h, powh = atan2h, fmodh = atan2h;
  for (int k = 0; k < kN; ++k) {
    const float y = -10 + 20 * (static_cast<float>(k) / kN), x = 7 - 13 * (static_cast<float>(k * 7919 % kN) / kN);
    Mix(atan2h, std::atan2(y, x));
    Mix(hypoth, std::hypot(x, y));
    Mix(powh, std::pow(std::fabs(x) + 0.01f, y * 0.3f));
    Mix(fmodh, std::fmod(y * 40, 6.2831853f));
  }
  out["atan2f"] = atan2h;
  out["hypotf"] = hypoth;
  out["powf"] = powh;
  out["fmodf"] = fmodh;
  return out;
}

// Nine significant digits read back as the same float.
nlohmann::json Exact(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return nlohmann::json::parse(buf);
}

nlohmann::json ToJson(int level, const Ride& r) {
  nlohmann::json samples = nlohmann::json::array();
  for (const auto& s : r.samples) samples.push_back({Exact(s[0]), Exact(s[1])});
  return {{"level", level}, {"track", r.track},     {"finished", r.finished},   {"steps", r.steps},
          {"score", r.score}, {"frames", r.frames}, {"frameHash", r.frameHash}, {"samples", samples}};
}
}  // namespace

TEST(RideAcrossProcessors, EveryRecordedRideStepsAsOnX86_64) {
  bw::Log::SetEcho(false);
  const int levels = LevelLibrary::Count();
  if (std::getenv("BW_WRITE_RIDE_TABLE")) {
    nlohmann::json rides = nlohmann::json::array();
    for (int i = 0; i < levels; ++i) rides.push_back(ToJson(i, Trace(i)));
    // One line per ride, so a rewritten table shows which rides changed.
    std::ofstream out(kTable);
    out << "{\"steppedOn\": \"x86_64\", \"sampleEveryFrames\": " << kSampleEvery
        << ",\n \"maths\": " << MathsFingerprints().dump() << ",\n \"rides\": [";
    for (size_t i = 0; i < rides.size(); ++i) out << (i ? ",\n  " : "\n  ") << rides[i].dump();
    out << "\n]}\n";
    GTEST_SKIP() << "wrote " << kTable;
  }
  std::ifstream in(kTable);
  ASSERT_TRUE(in) << kTable;
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json table = nlohmann::json::parse(text.str());
  ASSERT_EQ(table["sampleEveryFrames"], kSampleEvery);
  const nlohmann::json& rides = table["rides"];
  ASSERT_EQ(static_cast<int>(rides.size()), levels) << "a level was added or removed: write the table again";
  for (int i = 0; i < levels; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const nlohmann::json& want = rides[static_cast<size_t>(i)];
    if (want["track"] != InputTrack::HashFile(InputTrack::PathOf(i))) {
      ADD_FAILURE() << "the ride was recorded again since the table was written: write it again (see the top of "
                    << __FILE__ << ")";
      continue;
    }
    const Ride got = Trace(i);
    EXPECT_EQ(got.finished, want["finished"].get<bool>());
    EXPECT_EQ(got.steps, want["steps"].get<int>());
    EXPECT_EQ(got.score, want["score"].get<int>());
    EXPECT_EQ(got.frames, want["frames"].get<int>());
    const nlohmann::json& samples = want["samples"];
    for (size_t s = 0; s < samples.size() && s < got.samples.size(); ++s) {
      const float x = samples[s][0].get<float>(), y = samples[s][1].get<float>();
      if (got.samples[s][0] != x || got.samples[s][1] != y) {
        ADD_FAILURE() << "the rides part by second " << s << ": the frame is at (" << got.samples[s][0] << ", "
                      << got.samples[s][1] << ") m, on x86-64 at (" << x << ", " << y << ") m";
        break;
      }
    }
    EXPECT_EQ(got.frameHash, want["frameHash"].get<std::string>()) << "a frame's position or rotation differs";
  }
}

// What a step is made of: a function that rounds otherwise on this processor
// changes the rides above from its first call on.
TEST(RideAcrossProcessors, TheMathsOfAStepRoundsAsOnX86_64) {
  std::ifstream in(kTable);
  ASSERT_TRUE(in) << kTable;
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json want = nlohmann::json::parse(text.str())["maths"];
  const nlohmann::json got = MathsFingerprints();
  for (const auto& [name, value] : want.items()) EXPECT_EQ(got[name], value) << name << " rounds otherwise here";
}
