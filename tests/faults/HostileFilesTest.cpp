// Hostile things where the game expects its data files: a FIFO nobody writes
// to, a directory, /dev/zero and /dev/urandom, a symlink loop and a path too
// long for the system. Every reader refuses them at once with one line
// saying what is wrong and goes on with its fallback: no hang, no runaway
// memory, no abort. First each reader on its own, then the real game with
// all of them at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/JAdController.hpp"
#include "game/BikeFactory.hpp"
#include "game/InputTrack.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/audio/SoundBank.hpp"
#include "platform/device/Clock.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/PlatformSdk.hpp"
#include "scenes/GarageCatalog.hpp"
#include "support/DriverProcess.hpp"
#include "support/HostilePaths.hpp"

namespace fs = std::filesystem;

namespace {

struct HostileFiles : ::testing::Test {
  std::string dir = MakeTempDir("hostile");
  int mark = 0;

  void SetUp() override {
    bw::Log::SetEcho(false);
    bw::Config::Clear();
  }
  void TearDown() override {
    bw::Config::Clear();
    bw::Log::SetEcho(true);
    fs::remove_all(dir);
  }
  // The log lines since the last call that hold `part`.
  std::vector<std::string> Said(const std::string& part) {
    std::vector<std::string> out;
    for (const bw::LogLine& l : bw::Log::Since(mark))
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    mark = bw::Log::Count();
    return out;
  }
  // A fresh folder for one case.
  std::string Folder(const std::string& name) {
    const std::string f = dir + "/" + name;
    fs::create_directories(f);
    return f;
  }
};

// Each case of HostilePaths(), with a folder name of its own.
std::string Slug(const HostilePath& h) {
  std::string s;
  for (const char* c = h.what; *c; ++c) s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '-';
  return s;
}

}  // namespace

TEST_F(HostileFiles, TheGaragesListsFallBackToTheirDefaults) {
  for (const char* list : {"prices.json", "riders.json"}) {
    for (const HostilePath& h : HostilePaths()) {
      if (std::string(h.what).find("path") != std::string::npos) continue;  // the folder is the bikes' own
      SCOPED_TRACE(std::string(list) + ": " + h.what);
      const std::string bikes = Folder(Slug(h) + "-" + list);
      fs::copy(BikeFactory::DefaultDir(), bikes, fs::copy_options::recursive);
      fs::remove(bikes + "/" + list);
      h.make(bikes + "/" + list);
      Said("");
      const GarageCatalog c = GarageCatalog::Load(bikes);
      EXPECT_GE(c.bikeCount(), 2);
      ASSERT_EQ(c.bikePrices.size(), static_cast<size_t>(c.bikeCount()) + 1);
      const auto lines = Said("garage: " + bikes + "/" + list + ": (file): ");
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(h.problem), std::string::npos) << lines[0];
      BikeFactory::ClearCache();
    }
  }
  // A bike folder too long for the system: no bikes, each list refused in its line.
  const std::string far = dir + "/" + std::string(5000, 'x');
  Said("");
  const GarageCatalog c = GarageCatalog::Load(far);
  EXPECT_EQ(c.bikeCount(), 0);
  EXPECT_EQ(Said("(file): cannot be read (File name too long)").size(), 2u);
}

TEST_F(HostileFiles, TheSimulatedStoresSetTheThingAsideAndStartAfresh) {
  for (const char* store : {"notifications.json", "game_services.json", "mobile_backend.json"}) {
    for (const HostilePath& h : HostilePaths()) {
      if (std::string(h.what).find("path") != std::string::npos) continue;  // the name is the SDK's
      SCOPED_TRACE(std::string(store) + ": " + h.what);
      const std::string data = Folder(Slug(h) + "-" + store);
      h.make(data + "/" + store);
      Said("");
      bw::PlatformSdk::Open(data);
      const auto lines = Said("PlatformSdk: " + data + "/" + store + " ");
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(h.problem), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("starting afresh"), std::string::npos) << lines[0];
      // What the SDK writes next lands in a regular file of that name.
      bw::LocalNotifications::RegisterChannel({"game_reward", "Rewards"});
      EXPECT_TRUE(fs::is_regular_file(data + "/notifications.json"));
      bw::PlatformSdk::Close();
      bw::PlatformSdk::ResetAll();
    }
  }
  // A data folder too long for the system: nothing read, nothing aborts,
  // and the services run from memory.
  bw::PlatformSdk::Open(dir + "/" + std::string(5000, 'x'));
  EXPECT_TRUE(bw::LocalNotifications::All().empty());
  bw::LocalNotification n;
  n.title = "t";
  n.channel = "game_reward";
  n.deliveryTime = bw::Clock::LocalDate();
  EXPECT_GT(bw::LocalNotifications::Schedule(n), 0);
  EXPECT_EQ(bw::LocalNotifications::All().size(), 1u);
  bw::PlatformSdk::Close();
  bw::PlatformSdk::ResetAll();
}

TEST_F(HostileFiles, ThePackagedAdDocumentLevelsBanksTracksAndBikeFoldersAreRefusedInOneLine) {
  for (const HostilePath& h : HostilePaths()) {
    SCOPED_TRACE(h.what);
    const std::string f = Folder(Slug(h));

    bw::Config::Set("defaultServerDataFile", h.make(f + "/ad.txt"));
    EXPECT_EQ(JAdController::PackagedDocument(), "");
    auto lines = Said("Ads: the packaged ad configuration ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(h.problem), std::string::npos) << lines[0];

    EXPECT_TRUE(bw::SoundBank::Load(h.make(f + "/bank.json")).empty());
    lines = Said("Sound bank ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(h.problem), std::string::npos) << lines[0];

    InputTrack track;
    std::string error;
    EXPECT_FALSE(InputTrack::Load(h.make(f + "/level00.track.json"), &track, &error));
    EXPECT_NE(error.find(h.problem), std::string::npos) << error;
    EXPECT_EQ(InputTrack::HashFile(h.make(f + "/hashed.json")), "");

    // In the first level's place (the long path: as the folder): counted,
    // refused, the safe level played.
    const std::string levels = Folder(Slug(h) + "-levels");
    const std::string first = h.make(levels + "/level00.json");
    const bool inPlace = first == levels + "/level00.json";
    bw::Config::Set("levelFolder", inPlace ? levels : first);
    EXPECT_EQ(LevelLibrary::Count(), inPlace ? 1 : 0);
    EXPECT_EQ(LevelLibrary::Load(0).name, "Safe");
    lines = Said("; playing the safe level");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("level00.json: (file): "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(h.problem), std::string::npos) << lines[0];

    // As the level folder or the bike folder itself: no levels, no bikes.
    const std::string folder = h.make(f + "/folder");
    bw::Config::Set("levelFolder", folder);
    EXPECT_EQ(LevelLibrary::Count(), 0);
    EXPECT_EQ(LevelLibrary::Load(0).name, "Safe");
    EXPECT_EQ(Said("; playing the safe level").size(), 1u);
    EXPECT_EQ(BikeFactory::BikeCount(folder), 0);
  }
}

TEST_F(HostileFiles, TheGameGivenSuchThingsForEveryFileAnswersPlaysTheSafeLevelAndQuitsCleanly) {
  for (const HostilePath& h : HostilePaths()) {
    SCOPED_TRACE(h.what);
    const std::string f = Folder(Slug(h)), data = Folder(Slug(h) + "-data"), levels = Folder(Slug(h) + "-levels");
    const bool longPath = std::string(h.what).find("path") != std::string::npos;
    if (!longPath)  // the stores' names are the SDK's own
      for (const char* store : {"notifications.json", "game_services.json", "mobile_backend.json"}) h.make(data + "/" + store);
    const std::string first = h.make(levels + "/level00.json");
    std::ofstream(f + "/settings.json") << nlohmann::json{
        {"defaultServerDataFile", h.make(f + "/ad.txt")},
        {"soundBank", h.make(f + "/bank.json")},
        {"levelFolder", first == levels + "/level00.json" ? levels : first},
        {"xmlUrlAndroid", "http://127.0.0.1:1/refused"}}.dump();

    DriverProcess game({"--scene", "InGame", "--data-dir", data, "--settings", f + "/settings.json"});
    ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "InGame");
    ASSERT_TRUE(game.Send({{"cmd", "step"}, {"seconds", 2}})["ok"]);
    std::vector<std::string> lines;
    const nlohmann::json log = game.Send({{"cmd", "log"}, {"since", 0}});
    for (const auto& l : log["lines"]) lines.push_back(l["text"]);
    // One line holds every part.
    auto says = [&](std::initializer_list<std::string> parts) {
      for (const std::string& l : lines) {
        bool all = true;
        for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
        if (all) return true;
      }
      return false;
    };
    EXPECT_TRUE(says({"Ads: the packaged ad configuration ", h.problem}));
    EXPECT_TRUE(says({"Sound bank ", h.problem}));
    // The long folder holds no level at all: "level index 0 has no level file".
    EXPECT_TRUE(says({longPath ? "level index 0" : "level00.json: (file): ", "playing the safe level"}));
    if (!longPath)
      for (const char* store : {"notifications.json", "game_services.json", "mobile_backend.json"})
        EXPECT_TRUE(says({std::string("/") + store + " ", h.problem, "starting afresh"})) << store;
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
  }
}

// Valid files that cost without bound: 1,600 kicker rows on one spot (the
// first frame stalled for over 200 s) and a 48 KB bank of 200 thirty-second
// tones at 96 kHz (1.2 GB of samples). Each is refused in one line naming
// the file and the row, and the game plays on.
TEST_F(HostileFiles, TheOverlappingLevelAndTheHugeBankAreRefusedNamingTheRowAndTheGameGoesOn) {
  const std::string levels = Folder("levels");
  {
    std::ofstream level(levels + "/level00.json");
    level << R"({"name": "Pile", "pieces": [{"tag": "Ground", "surface": [[0, 0], [100, 0]]},)"
          << R"({"tag": "Finish", "position": [90, 0], "size": [1, 4]},)"
          << R"({"tag": "FinalPlane", "position": [0, -30], "size": [400, 1]})";
    for (int i = 0; i < 1600; ++i)
      level << R"(, {"kind": "kickers", "from": [30, 0], "count": 1, "length": 5, "height": 1.5, "spacing": 12})";
    level << "]}";
  }
  nlohmann::json sounds = nlohmann::json::array();
  for (int i = 0; i < 200; ++i)
    sounds.push_back({{"name", "Long" + std::to_string(i)},
                      {"recipe", {{"layers", {{{"type", "tone"}, {"voice", {{"wave", "sine"}}}, {"freq", 440}, {"length", 30}}}}}}});
  std::ofstream(dir + "/bank.json") << nlohmann::json{{"sampleRate", 96000}, {"sounds", sounds}}.dump();
  std::ofstream(dir + "/settings.json") << nlohmann::json{
      {"levelFolder", levels}, {"soundBank", dir + "/bank.json"}, {"xmlUrlAndroid", "http://127.0.0.1:1/refused"}}.dump();
  EXPECT_LT(fs::file_size(dir + "/bank.json"), 50000u);

  DriverProcess game({"--scene", "InGame", "--data-dir", Folder("data"), "--settings", dir + "/settings.json"});
  ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "InGame");
  ASSERT_TRUE(game.Send({{"cmd", "step"}, {"seconds", 1}})["ok"]);
  const nlohmann::json log = game.Send({{"cmd", "log"}, {"since", 0}});
  int level = 0, bank = 0;
  for (const auto& l : log["lines"]) {
    const std::string text = l["text"];
    level += text == "level00.json: pieces[1367]: makes more than 4096 pieces; playing the safe level";
    bank += text.find("bank.json\": row 5 \"Long5\": the bank's sounds pass 16777216 samples in all; this row and "
                      "the 194 after it skipped") != std::string::npos;
  }
  EXPECT_EQ(level, 1) << log.dump(1);
  EXPECT_EQ(bank, 1) << log.dump(1);
  EXPECT_EQ(game.Send({{"cmd", "inspect"}, {"class", "GameManager"}})["ok"], true);
  EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
  EXPECT_EQ(game.Wait(), 0);
}
