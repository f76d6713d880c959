// The riding bot as it records levels: it sees a deadly beam over the track
// ahead, as a player does, and rides under it slowly; a solid roof that is
// not deadly does not slow it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Log.hpp"
#include "scenes/LevelCheck.hpp"

TEST(TrackBot, SlowsForADeadlyBeamAheadAndNothingElse) {
  namespace fs = std::filesystem;
  bw::Log::SetEcho(false);
  const std::string shipped = LevelLibrary::Folder();
  const fs::path dir = fs::temp_directory_path() / ("bw-trackbot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "level00.json") << R"({"name": "Beam", "pieces": [
    {"tag": "Ground", "surface": [[-20, 0], [300, 0]], "thickness": 2},
    {"kind": "ceiling", "under": [[80, 2.6], [100, 2.6]], "thickness": 0.5},
    {"tag": "Ground", "position": [180, 3.75], "size": [20, 0.5, 4]},
    {"tag": "Finish", "position": [240, 0], "size": [1, 4, 4]},
    {"tag": "FinalPlane", "position": [100, -30], "size": [800, 1, 40]}]})";
  bw::Config::Set("levelFolder", dir.string());

  struct Case {
    float beamSpeed;
    float slowest, fastest;  // m/s allowed under the deadly beam
  };
  for (const Case& c : {Case{8.f, 0.f, 8.8f}, Case{0.f, 10.5f, 100.f}}) {
    SCOPED_TRACE("beamSpeed " + std::to_string(c.beamSpeed));
    float underBeam = 0.f, underRoof = 0.f;
    LevelCheck::watch = [&](const Motorcycle_Controller& bike, int) {
      if (!bike.body) return;
      const float x = bike.body->position().x, v = bike.body->velocity().x;
      if (x > 80 && x < 100) underBeam = std::max(underBeam, v);
      if (x > 170 && x < 190) underRoof = std::max(underRoof, v);
    };
    TrackBot bot;
    bot.maxSpeed = 12.f;
    bot.beamSpeed = c.beamSpeed;
    const LevelCheck::Outcome o = LevelCheck::Record(0, bot);
    EXPECT_TRUE(o.finished) << "crashed " << o.crashed << " at x = " << o.x;
    EXPECT_GE(underBeam, c.slowest);
    EXPECT_LE(underBeam, c.fastest);
    EXPECT_GT(underRoof, 10.5f) << "a roof that does no harm must not slow the bot";
  }
  LevelCheck::watch = nullptr;
  bw::Config::Set("levelFolder", shipped);
  fs::remove_all(dir);
}
