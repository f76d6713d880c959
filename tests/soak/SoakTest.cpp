// 200 level runs of the real binary through the driver, as a long session of
// a player: crashes, save-me respawns after a watched video, declined
// save-mes, retries from the failure and pause pages, and round trips
// through the menu. The process must still answer at the end and its
// resident memory must not grow (start and end are printed).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/DriverProcess.hpp"

namespace {

constexpr int kRuns = 200;
// Allowed growth of resident memory from the warmed-up start to the end:
// what the allocator may keep for itself, far below what one leaked scene
// per run (a level's objects, meshes and bodies) would add over 200 runs.
constexpr double kAllowedGrowthMb = 6.0;

// Under a sanitizer freed memory waits in a quarantine of up to 256 MB, so
// resident memory says nothing there; the runs and the sanitizer's own
// reports (the game ends with an error on one) still count.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

double ResidentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

class Session {
 public:
  explicit Session(DriverProcess& game) : game_(game) {}

  nlohmann::json Send(const nlohmann::json& cmd) { return game_.Send(cmd); }
  void Step(double seconds) { Send({{"cmd", "step"}, {"seconds", seconds}}); }
  bool Active(const char* path) {
    auto a = Send({{"cmd", "get"}, {"path", path}});
    return a.value("ok", false) && a.value("active", false);
  }
  std::string Scene() { return Send({{"cmd", "scene"}}).value("scene", ""); }
  // Steps until `done` holds, up to `seconds` of frames.
  template <class F>
  bool StepUntil(F done, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      if (done()) return true;
      Step(0.25);
    }
    return done();
  }
  // Records the first step of a run that did not happen.
  bool Check(bool ok, const std::string& step) {
    if (!ok && failed.empty()) failed = step;
    return ok;
  }
  // Taps as a player does once the button has slid into view.
  // A full-screen ad in the way is closed as a player closes it: with its X
  // once it shows.
  bool Through(const nlohmann::json& a) {
    if (a.value("ok", false)) return true;
    if (a.value("error", "").find("AdOverlay") != std::string::npos)
      Send({{"cmd", "tap"}, {"binding", "AdOverlay.Close"}});
    return false;
  }
  bool Tap(const char* binding) {
    return Check(StepUntil([&] { return Through(Send({{"cmd", "tap"}, {"binding", binding}})); }, 8),
                 std::string("tap ") + binding);
  }
  // Holds GAS once nothing covers it any more (a page sliding away).
  bool Ride() {
    nlohmann::json a;
    StepUntil([&] { return Through(a = Send({{"cmd", "press"}, {"binding", "GameManager.Accelerate"}})); }, 8);
    return Check(a.value("ok", false), "hold GAS: " + a.dump());
  }
  bool BikeCrashed() {
    return Send({{"cmd", "inspect"}, {"class", "Motorcycle_Controller"}})["fields"].value("crash", false);
  }
  // Rides into the wall past the gate until the crash is in and the save-me
  // offer has come up (1.5 s after the crash) and slid in.
  bool CrashIntoTheWall() {
    if (!Ride() || !Check(StepUntil([&] { return BikeCrashed(); }, 20), "crash into the wall")) return false;
    Step(2.5);
    return true;
  }
  bool DeclineAndRetry() { return Tap("GameManager.NoAtSaveMe") && Tap("GameManager.Retry(level failed)") && Riding(); }
  // After a watched video the bike stands at the gate, ready to ride.
  bool Respawned() {
    return Check(StepUntil([&] { return !BikeCrashed() && Active("Canvas/uiInGame"); }, 3), "respawn at the gate");
  }
  // The next level run has begun: the level scene with its controls live.
  bool Riding() {
    return Check(StepUntil([&] { return Scene() == "InGame" && !BikeCrashed() && Active("Canvas/uiInGame") &&
                                        !Active("loadingPage"); },
                           12),
                 "a new level run");
  }
  std::string failed;

 private:
  DriverProcess& game_;
};

}  // namespace

TEST(Soak, TwoHundredLevelRunsKeepTheGameAnsweringAndItsMemoryFlat) {
  const std::string dir = MakeTempDir("soak");
  std::filesystem::create_directories(dir + "/levels");
  // A short level: a gate, then a wall that crashes every ride.
  std::ofstream(dir + "/levels/level00.json") << R"({"name": "Wall", "pieces": [
    {"tag": "Ground", "surface": [[-20, 0], [120, 0]], "thickness": 2},
    {"tag": "Checkpoint", "position": [8, 0], "size": [1, 4, 4]},
    {"tag": "Obstacles", "position": [30, 2], "size": [1, 4, 4]},
    {"tag": "Finish", "position": [110, 0], "size": [1, 4, 4]},
    {"tag": "FinalPlane", "position": [50, -30], "size": [400, 1, 40]}]})";
  std::ofstream(dir + "/settings.json") << nlohmann::json{
      // The ad servers refuse at once: no name lookup that a loaded machine could stall.
      {"levelFolder", dir + "/levels"}, {"xmlUrlAndroid", "http://127.0.0.1:9/none"}, {"imagePathUrl", "http://127.0.0.1:9/img/"}}
                                               .dump();
  DriverProcess game({"--scene", "InGame", "--data-dir", dir + "/data", "--settings", dir + "/settings.json", "--seed", "7"});
  // Consent given, so the ad networks start and can serve the save-me video.
  game.Send({{"cmd", "set_pref"}, {"key", "IsAccepted"}, {"type", "int"}, {"value", 1}});
  Session s(game);
  // The configuration request is real network traffic (here it fails and the
  // packaged document is used): wait for it in real time, so the networks
  // have started and loaded their videos before the first save-me.
  bool configured = false;
  for (int i = 0; i < 200 && !configured; ++i) {
    const nlohmann::json log = game.Send({{"cmd", "log"}});
    for (auto& l : log["lines"])
      configured = configured || l["text"].get<std::string>().find("Ads: configuration") != std::string::npos;
    if (!configured) usleep(50000);
    game.Send({{"cmd", "step"}, {"frames", 1}});
  }
  ASSERT_TRUE(configured) << "the ad configuration never arrived";
  ASSERT_TRUE(s.Tap("GameManager.HelpDeTween"));
  ASSERT_TRUE(s.Riding());

  struct Kind {
    const char* what;
    std::function<bool(Session&)> run;  // true when the run ended in a new level run
  };
  const Kind kinds[] = {
      {"crash, save-me watched, respawn, crash, save-me declined, retry",
       [](Session& s) {
         if (!s.CrashIntoTheWall() || !s.Tap("GameManager.ContinueAtSaveMe")) return false;
         // A simulated network plays its rewarded video to the end and pays.
         s.Step(6);
         return s.Respawned() && s.CrashIntoTheWall() && s.DeclineAndRetry();
       }},
      {"crash, save-me declined, retry",
       [](Session& s) {
         return s.CrashIntoTheWall() && s.DeclineAndRetry();
       }},
      {"ride, pause, retry",
       [](Session& s) {
         if (!s.Ride()) return false;
         s.Step(1.5);
         return s.Tap("GameManager.ShowPause") && s.Tap("GameManager.Retry(pause)") && s.Riding();
       }},
      {"ride, pause, home to the menu, play again",
       [](Session& s) {
         if (!s.Ride()) return false;
         s.Step(1);
         if (!s.Tap("GameManager.ShowPause") || !s.Tap("GameManager.ButtonHome")) return false;
         if (!s.Check(s.StepUntil([&] { return s.Scene() == "Menu"; }, 12), "the menu")) return false;
         return s.Tap("Menu.OnPlay") && s.Riding();
       }},
  };
  const int kinds_n = static_cast<int>(std::size(kinds));
  // A few runs of each kind first, so the start is measured once every
  // scene, page and sound has been made at least once.
  for (int i = 0; i < 2 * kinds_n; ++i)
    ASSERT_TRUE(kinds[i % kinds_n].run(s)) << kinds[i % kinds_n].what << ": no " << s.failed;
  const double start = ResidentMb(game.pid());
  std::string along;
  for (int i = 0; i < kRuns; ++i) {
    const Kind& k = kinds[i % kinds_n];
    ASSERT_TRUE(k.run(s)) << "run " << i << " (" << k.what << "): no " << s.failed;
    if ((i + 1) % 50 == 0) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " %.1f", ResidentMb(game.pid()));
      along += buf;
    }
  }
  const double end = ResidentMb(game.pid());
  std::printf("resident memory over %d level runs: %.1f MB at the start, %.1f MB at the end (every 50 runs:%s)\n",
              kRuns, start, end, along.c_str());
  RecordProperty("rss_start_mb", std::to_string(start));
  RecordProperty("rss_end_mb", std::to_string(end));
  if (!kSanitized) EXPECT_LT(end - start, kAllowedGrowthMb) << "from " << start << " MB to " << end << " MB";
  EXPECT_EQ(s.Scene(), "InGame");
  EXPECT_TRUE(s.Send({{"cmd", "quit"}})["ok"]);
  EXPECT_EQ(game.Wait(), 0);
}
