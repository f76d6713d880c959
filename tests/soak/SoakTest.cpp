// 200 level runs of the real binary through the driver, as a long session of
// a player who gave consent to ads: crashes, save-me respawns after a
// rewarded video shown and closed by a simulated network, declined save-mes,
// retries from the failure and pause pages, and round trips through the menu. The process must still answer at the end and its
// resident memory must not grow (start and end are printed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/DriverProcess.hpp"
#include "support/WallLevel.hpp"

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
    if (!ok && failed.empty()) {
      failed = step + "; the game's last log lines:";
      auto lines = Send({{"cmd", "log"}, {"since", 0}})["lines"];
      for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
        failed += "\n  " + lines[i].value("text", "");
    }
    return ok;
  }
  // Presses as a player does: once the button has slid into view, closing
  // an ad that covers it as soon as the ad can be closed.
  bool Press(const char* cmd, const char* binding) {
    nlohmann::json a;
    const bool done = StepUntil(
        [&] {
          a = Send({{"cmd", cmd}, {"binding", binding}});
          if (!a.value("ok", false) && a.value("error", "").find("AdOverlay") != std::string::npos &&
              Send({{"cmd", "tap"}, {"binding", "AdOverlay.Close"}}).value("ok", false))
            ++adsClosed;
          return a.value("ok", false);
        },
        15);
    return Check(done, std::string(cmd) + " " + binding + ": " + a.dump());
  }
  bool Tap(const char* binding) { return Press("tap", binding); }
  bool Ride() { return Press("press", "GameManager.Accelerate"); }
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
  bool Touchable(const char* binding) {
    auto a = Send({{"cmd", "get"}, {"binding", binding}});
    return a.value("ok", false) && a.value("touchable", false);
  }
  // The tips, rating offer and ads the menu may greet a player with, closed
  // as a player closes them.
  void PutPopUpsAway() {
    for (int i = 0; i < 8; ++i) {
      Step(0.5);
      const char* open = nullptr;
      for (const char* b : {"AdOverlay.Close", "PopUpManager.ButtonClose", "PopUpManager.RateBackClick"})
        if (!open && Touchable(b)) open = b;
      if (!open && !Active("AdOverlay/adScreen")) return;
      if (open) Send({{"cmd", "tap"}, {"binding", open}});
    }
  }
  // From the menu's main page through the garage into the level.
  bool PlayFromTheMenu() {
    PutPopUpsAway();
    for (const char* b : {"Menu.OnPlay", "Menu.OnLevelClick(0)", "Menu.OnBikeSelection", "Menu.OnGostSelection"}) {
      if (!Tap(b)) return false;
      Step(1);
    }
    return true;
  }
  bool DeclineAndRetry() { return Tap("GameManager.NoAtSaveMe") && Tap("GameManager.Retry(level failed)") && Riding(); }
  // After the video is watched and closed the bike stands at the gate, ready to ride.
  bool Respawned() {
    return Check(StepUntil([&] { return !BikeCrashed() && Active("Canvas/uiInGame"); }, 12), "respawn at the gate");
  }
  // The next level run has begun: the level scene with its controls live.
  bool Riding() {
    return Check(StepUntil([&] { return Scene() == "InGame" && !BikeCrashed() && Active("Canvas/uiInGame") &&
                                        !Active("loadingPage"); },
                           12),
                 "a new level run");
  }
  // The configuration request ends off the main thread, in real time: frames
  // go on until the controller says which document it used.
  bool AdsConfigured() {
    for (int i = 0; i < 1000; ++i) {
      const nlohmann::json log = Send({{"cmd", "log"}, {"since", 0}});
      for (const auto& l : log["lines"])
        if (l.value("text", "").rfind("Ads: configuration", 0) == 0) return true;
      Send({{"cmd", "step"}, {"frames", 1}});
      usleep(10000);
    }
    return false;
  }
  std::string failed;
  int adsClosed = 0;

 private:
  DriverProcess& game_;
};

}  // namespace

TEST(Soak, TwoHundredLevelRunsKeepTheGameAnsweringAndItsMemoryFlat) {
  const std::string dir = MakeTempDir("soak");
  // A short level: a gate, then a wall that crashes every ride.
  const std::string levels = WriteWallLevel(dir);
  // The ad servers refuse at once, so the packaged document decides the ads
  // (rewarded videos on) and no name lookup can stall a loaded machine.
  std::ofstream(dir + "/settings.json") << nlohmann::json{{"levelFolder", levels},
                                                          {"xmlUrlAndroid", "http://127.0.0.1:9/config.php"},
                                                          {"imagePathUrl", "http://127.0.0.1:9/img/"}}
                                               .dump();
  const std::vector<std::string> args = {"--scene", "InGame", "--data-dir", dir + "/data", "--settings",
                                         dir + "/settings.json", "--seed", "7"};
  {
    // Consent is read when the ad networks start, at the game's start.
    DriverProcess first(args);
    ASSERT_TRUE(first.Send({{"cmd", "set_pref"}, {"key", "IsAccepted"}, {"type", "int"}, {"value", 1}})["ok"]);
    // The day's reward claimed, so the menu opens on its main page.
    const nlohmann::json now = first.Send({{"cmd", "clock"}, {"advance_hours", 0}});
    first.Send({{"cmd", "set_pref"}, {"key", "claimedRewardTime"}, {"type", "string"}, {"value", now["utc"]}});
    first.Send({{"cmd", "quit"}});
    ASSERT_EQ(first.Wait(), 0);
  }
  DriverProcess game(args);
  Session s(game);
  ASSERT_TRUE(s.AdsConfigured()) << "the ad configuration was never applied";
  ASSERT_TRUE(s.Tap("GameManager.HelpDeTween"));
  ASSERT_TRUE(s.Riding());

  struct Kind {
    const char* what;
    std::function<bool(Session&)> run;  // true when the run ended in a new level run
  };
  const Kind kinds[] = {
      {"crash, save-me video watched, respawn, crash, save-me declined, retry",
       [](Session& s) {
         if (!s.CrashIntoTheWall() || !s.Tap("GameManager.ContinueAtSaveMe")) return false;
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
         return s.PlayFromTheMenu() && s.Riding();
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
  std::printf("resident memory over %d level runs: %.1f MB at the start, %.1f MB at the end (every 50 runs:%s); "
              "%d ads closed\n",
              kRuns, start, end, along.c_str(), s.adsClosed);
  RecordProperty("rss_start_mb", std::to_string(start));
  RecordProperty("rss_end_mb", std::to_string(end));
  if (!kSanitized) EXPECT_LT(end - start, kAllowedGrowthMb) << "from " << start << " MB to " << end << " MB";
  EXPECT_EQ(s.Scene(), "InGame");
  EXPECT_TRUE(s.Send({{"cmd", "quit"}})["ok"]);
  EXPECT_EQ(game.Wait(), 0);
}
