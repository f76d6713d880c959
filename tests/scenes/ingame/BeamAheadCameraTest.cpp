// A deadly beam over the track is on screen early enough to brake for it:
// on every shipped level with a beam, riding up to it, the beam's near end
// is inside the picture (below the HUD's top bar) from one second of riding
// at the bike's speed before the lip of the kicker in front of it (or before
// the beam itself, where no kicker leads to it) until the bike gets there.
// Ridden by the recorded ride, which slows down for the beam, and by the
// bot that never slows down (a player who does not know the trap) on every
// bike, on screens of 16:9, 4:3 and 20:9.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/BikeFactory.hpp"
#include "game/GameManager.hpp"
#include "game/InputTrack.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/device/Log.hpp"
#include "platform/render/Camera.hpp"
#include "scenes/LevelCheck.hpp"
#include "support/PicturePoint.hpp"

namespace {

constexpr float kWarning = 1.f;  // seconds of riding before the lip

struct Beam {
  float nearX, under, top;  // metres: its near end, underside and top there
  float brakeBy;            // x the bike must not pass unwarned: the lip before it, else the beam
};

// The beams of a level file as written there, each with the lip of the
// kicker that throws a bike at it (one within 20 m before it).
std::vector<Beam> BeamsOf(int level) {
  std::ifstream in(LevelLibrary::PathOf(level));
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<Beam> beams;
  for (const auto& p : doc["pieces"]) {
    if (p.value("kind", "") != "ceiling") continue;
    const auto& a = p["under"][0];
    const auto& b = p["under"][1];
    const bool aFirst = a[0].get<float>() <= b[0].get<float>();
    Beam beam;
    beam.nearX = (aFirst ? a : b)[0].get<float>();
    beam.under = (aFirst ? a : b)[1].get<float>();
    beam.top = beam.under + p.value("thickness", 0.5f);
    beam.brakeBy = beam.nearX;
    float lip = -1e9f;
    for (const auto& k : doc["pieces"]) {
      if (k.value("kind", "") != "kickers") continue;
      const float length = k["length"].get<float>(), spacing = k.value("spacing", length * 3);
      for (int i = 0; i < k["count"].get<int>(); ++i) {
        const float x = k["from"][0].get<float>() + spacing * i + length;
        if (x <= beam.nearX && beam.nearX - x <= 20.f) lip = std::max(lip, x);
      }
    }
    if (lip > -1e9f) beam.brakeBy = lip;
    beams.push_back(beam);
  }
  return beams;
}

// Watches one ride: for each beam, whether it was in the picture on every
// frame of its warning (the bike within kWarning seconds of riding of its
// lip), and where it was missing first.
struct Watch {
  const std::vector<Beam>& beams;
  float aspect;
  std::vector<int> warned;            // frames checked, per beam
  std::vector<std::string> missing;   // the first frame it was not on screen, per beam

  Watch(const std::vector<Beam>& b, float a) : beams(b), aspect(a), warned(b.size(), 0), missing(b.size()) {}

  void operator()(const Motorcycle_Controller& bike, int) {
    if (!bike.body || !GameManager::instance || GameManager::instance->runState.crash) return;
    const bw::Camera* camera = bw::Camera::Main();
    if (!camera) return;
    const float x = bike.body->position().x, v = bike.body->velocity().x;
    for (size_t i = 0; i < beams.size(); ++i) {
      const Beam& b = beams[i];
      if (v <= 1.f || x >= b.brakeBy || x + v * kWarning < b.brakeBy) continue;
      ++warned[i];
      const bw::CameraView view = camera->View();
      if (!missing[i].empty() || (InPicture(view, aspect, {b.nearX, b.under, 0}) && InPicture(view, aspect, {b.nearX, b.top, 0})))
        continue;
      missing[i] = "the beam at x " + std::to_string(b.nearX) + " was off the picture " +
                   std::to_string((b.brakeBy - x) / v) + " s before its lip at " + std::to_string(v) + " m/s";
    }
  }
};

}  // namespace

TEST(BeamAheadCamera, EveryBeamIsOnScreenASecondBeforeItsKicker) {
  bw::Log::SetEcho(false);
  int fastWarnings = 0;
  for (const ScreenShape s : kScreenShapes) {
    ScreenForTest onScreen(s);
    const float aspect = s.aspect();
    int levelsWithBeams = 0;
    for (int level = 0; level < LevelLibrary::Count(); ++level) {
      const std::vector<Beam> beams = BeamsOf(level);
      if (beams.empty()) continue;
      ++levelsWithBeams;
      SCOPED_TRACE("level " + std::to_string(level + 1) + " at " + s.name());

      InputTrack track;
      ASSERT_TRUE(InputTrack::Load(InputTrack::PathOf(level), &track, nullptr));
      Watch recorded(beams, aspect);
      LevelCheck::watch = std::ref(recorded);
      EXPECT_TRUE(LevelCheck::Play(track).finished) << "the recorded ride did not finish";
      for (size_t i = 0; i < beams.size(); ++i) {
        EXPECT_GT(recorded.warned[i], 0) << "the recorded ride never came up to the beam at x " << beams[i].nearX;
        EXPECT_EQ(recorded.missing[i], "") << "riding the recorded ride";
      }
      // Full throttle on every bike, balancing but blind to the beam: it flies into one.
      for (int bike = 1; bike <= BikeFactory::BikeCount(); ++bike) {
        TrackBot blind;
        blind.maxSpeed = 1e6f;
        blind.beamSpeed = 0.f;
        Watch fast(beams, aspect);
        LevelCheck::watch = std::ref(fast);
        LevelCheck::Record(level, blind, bike);
        for (size_t i = 0; i < beams.size(); ++i) {
          EXPECT_EQ(fast.missing[i], "") << "at full throttle on bike " << bike;
          fastWarnings += fast.warned[i] > 0 ? 1 : 0;
        }
      }
      LevelCheck::watch = nullptr;
    }
    EXPECT_GE(levelsWithBeams, 6) << "levels 7-12 have beams";
  }
  EXPECT_GE(fastWarnings, 54) << "the full-throttle ride came up to too few beams to show anything";
}
