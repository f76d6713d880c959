// A data folder holds one game's progress: a second game on it is turned
// away in one line, and a full disk loses nothing the game reported saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/DriverProcess.hpp"
#include "support/GameToEnd.hpp"
#include "support/PlayerSteps.hpp"

namespace {

using Json = nlohmann::json;

Json SetCoins(int v) { return {{"cmd", "set_pref"}, {"key", "Coins"}, {"type", "int"}, {"value", v}}; }
const Json kCoins = {{"cmd", "prefs"}, {"key", "Coins"}};

TEST(DataFolder, ASecondGameIsTurnedAwayInOneLineAndTheFirstKeepsItsProgress) {
  const std::string dir = MakeTempDir("twice");
  {
    DriverProcess first({"--data-dir", dir});
    ASSERT_TRUE(first.Send(SetCoins(1000))["ok"]);
    // The second would have read 1000 and written its own 1152 over the first's later total.
    const Ended second = RunGameToEnd({"--drive", "--data-dir", dir},
                                 SetCoins(1152).dump() + "\n" + Json{{"cmd", "quit"}}.dump() + "\n");
    EXPECT_EQ(second.code, 3);
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_NE(second.err.find(dir), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("pid " + std::to_string(first.pid())), std::string::npos) << second.err;
    // Without the driver too: a player starting the game twice.
    EXPECT_EQ(RunGameToEnd({"--headless", "--data-dir", dir}, "").code, 3);

    ASSERT_TRUE(first.Send(SetCoins(1152))["ok"]);
    ASSERT_TRUE(first.Send(SetCoins(1304))["ok"]);
    EXPECT_TRUE(first.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(first.Wait(), 0);
  }
  // The folder is free once its game has ended, however it ended.
  {
    DriverProcess crashed({"--data-dir", dir});
    EXPECT_EQ(crashed.Send(kCoins)["value"], 1304);
    ASSERT_TRUE(crashed.Send(SetCoins(1456))["ok"]);
    crashed.Kill();
  }
  DriverProcess next({"--data-dir", dir});
  EXPECT_EQ(next.Send(kCoins)["value"], 1456);
  next.Send({{"cmd", "quit"}});
  EXPECT_EQ(next.Wait(), 0);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// A small tmpfs in a mount namespace of its own, which lasts while its
// holder (a `cat` reading a pipe from this process) runs, so it goes with
// the test however the test ends. Games run inside it through nsenter;
// this process reaches it through the holder's /proc root.
class SmallDisk {
 public:
  SmallDisk(const std::string& at, const char* size) : at_(at) {
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) || pipe(out)) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    const std::string script = std::string("mount -t tmpfs -o size=") + size + " tmpfs \"$0\" && echo ready && exec cat";
    std::vector<std::string> args = {"unshare", "-rm", "sh", "-c", script, at};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "unshare", &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    hold_ = in[1];
    std::string said;
    char ch;
    while (pid_ > 0 && read(out[0], &ch, 1) == 1 && ch != '\n') said.push_back(ch);
    close(out[0]);
    ready_ = said == "ready";
  }
  ~SmallDisk() {
    if (hold_ >= 0) close(hold_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }
  std::vector<std::string> Launcher() const {
    return {"nsenter", "--preserve-credentials", "-U", "-m", "-t", std::to_string(pid_), "--"};
  }
  // Takes every free page.
  void Fill() {
    int fd = open(Outside("/fill").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string page(4096, 'x');
    for (bool room = true; room;) room = write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
    close(fd);
  }
  void Free() { std::filesystem::remove(Outside("/fill")); }
  // "ro" or "rw".
  bool Remount(const char* mode) {
    std::vector<std::string> args = Launcher();
    for (const char* a : {"mount", "-o"}) args.push_back(a);
    args.push_back(std::string("remount,") + mode);
    args.push_back(at_);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int status = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::string Outside(const std::string& inside) const {
    return "/proc/" + std::to_string(pid_) + "/root" + at_ + inside;
  }
  std::string at_;
  pid_t pid_ = -1;
  int hold_ = -1;
  bool ready_ = false;
};

TEST(DataFolder, AFullDiskLosesNothingThatWasReportedSaved) {
  const std::string root = MakeTempDir("fulldisk");
  const std::string data = root + "/data";
  {
    SmallDisk disk(root, "1m");
    if (!disk.ready()) GTEST_SKIP() << "no tmpfs of our own on this machine (unshare -rm, nsenter)";
    auto start = [&] { return std::make_unique<DriverProcess>(std::vector<std::string>{"--data-dir", data},
                                                              std::vector<std::string>{}, disk.Launcher()); };
    int refused = -1;  // the first Coins value the full disk did not take
    {
      auto game = start();
      ASSERT_TRUE(game->Send(SetCoins(1000))["ok"]);
      disk.Fill();
      // The WAL grows with each write, so one soon meets the full disk and must say so.
      for (int v = 1152; v < 1152 + 30 * 152 && refused < 0; v += 152) {
        Json a = game->Send(SetCoins(v));
        if (!a.value("ok", false)) {
          refused = v;
          EXPECT_NE(a.value("error", "").find("not saved"), std::string::npos) << a.dump();
        }
      }
      ASSERT_GT(refused, 0) << "the full disk took every write";
      // The session goes on with it, and says it is not stored.
      EXPECT_EQ(game->Send(kCoins)["value"], refused);
      EXPECT_EQ(game->Send(kCoins)["saved"], false);
      Json all = game->Send({{"cmd", "prefs"}});
      EXPECT_EQ(all["unsaved"], Json::array({"Coins"})) << all.dump();
      // Room again before the end: what was owed is saved, at the latest on quitting.
      disk.Free();
      EXPECT_TRUE(game->Send({{"cmd", "quit"}})["ok"]);
      EXPECT_EQ(game->Wait(), 0);
    }
    disk.Fill();
    {
      // Started on a full disk, the game still shows what is stored.
      auto game = start();
      EXPECT_EQ(game->Send(kCoins)["value"], refused);
      Json a = game->Send(SetCoins(5000));
      EXPECT_FALSE(a.value("ok", true)) << a.dump();
      EXPECT_EQ(game->Send(kCoins)["value"], 5000);
      disk.Free();
      // The next write takes what was owed along.
      ASSERT_TRUE(game->Send({{"cmd", "set_pref"}, {"key", "Other"}, {"type", "int"}, {"value", 1}})["ok"]);
      EXPECT_FALSE(game->Send({{"cmd", "prefs"}}).contains("unsaved"));
      game->Kill();  // a crash keeps what was saved
    }
    {
      auto game = start();
      EXPECT_EQ(game->Send(kCoins)["value"], 5000);
      EXPECT_EQ(game->Send({{"cmd", "prefs"}, {"key", "Other"}})["value"], 1);
      game->Send({{"cmd", "quit"}});
      EXPECT_EQ(game->Wait(), 0);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

// A claim that the full disk refuses: the player is told by a toast, and a
// quit with the claim unsaved ends non-zero with one line on standard error.
TEST(DataFolder, AClaimTheFullDiskRefusedIsToldAndTheQuitSaysSo) {
  const std::string root = MakeTempDir("fullclaim");
  const std::string data = root + "/data";
  const std::string errors = MakeTempDir("fullclaim-err") + "/stderr.txt";
  {
    SmallDisk disk(root, "1m");
    if (!disk.ready()) GTEST_SKIP() << "no tmpfs of our own on this machine (unshare -rm, nsenter)";
    std::vector<std::string> launcher = disk.Launcher();
    {
      DriverProcess game({"--data-dir", data}, {}, launcher);
      for (const char* key : {"First Time", "IsAccepted"})
        ASSERT_TRUE(game.Send({{"cmd", "set_pref"}, {"key", key}, {"type", "int"}, {"value", 1}})["ok"]);
      ASSERT_TRUE(game.Send(SetCoins(50))["ok"]);
      game.Send({{"cmd", "quit"}});
      ASSERT_EQ(game.Wait(), 0);
    }
    // The game's standard error into a file outside the small disk.
    launcher.insert(launcher.end(), {"sh", "-c", "exec \"$0\" \"$@\" 2>\"" + errors + "\""});
    // No network: the services start as soon as the configuration request fails.
    const std::string settings = std::filesystem::path(errors).parent_path() / "settings.json";
    std::ofstream(settings) << R"({"xmlUrlAndroid": "http://127.0.0.1:9/none"})";
    DriverProcess game({"--scene", "Menu", "--data-dir", data, "--settings", settings}, {}, launcher);
    ASSERT_TRUE(player::WaitForServices(game));
    disk.Fill();
    // Writes until the disk refuses one, so the next one meets it too.
    bool refused = false;
    for (int v = 0; v < 60 && !refused; ++v)
      refused = !game.Send({{"cmd", "set_pref"}, {"key", "Filler"}, {"type", "string"}, {"value", std::string(2000, 'x') + std::to_string(v)}}).value("ok", true);
    ASSERT_TRUE(refused) << "the full disk took every write";
    game.Send({{"cmd", "step"}, {"seconds", 1}});
    player::PutPopUpsAway(game);
    ASSERT_TRUE(player::Tap(game, "DailyRewards.ButtonClaim(0)")["ok"]);
    game.Send({{"cmd", "step"}, {"seconds", 1}});
    EXPECT_EQ(game.Send(kCoins)["value"], 150);  // the game goes on with it
    // Told once for the claim.
    const Json toasts = game.Send({{"cmd", "platform"}})["toasts"];
    int told = 0;
    for (const Json& t : toasts) told += t.value("text", "").rfind("Progress not saved", 0) == 0;
    EXPECT_EQ(told, 1) << toasts.dump();
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_NE(game.Wait(), 0);
  }
  std::ifstream in(errors);
  std::string line, said;
  int lines = 0;
  while (std::getline(in, line))
    if (line.rfind("brindlewisp: ", 0) == 0) {
      ++lines;
      said = line;
    }
  EXPECT_EQ(lines, 1);
  EXPECT_NE(said.find("progress was not saved"), std::string::npos) << said;
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  std::filesystem::remove_all(std::filesystem::path(errors).parent_path(), ignored);
}

TEST(DataFolder, AReadOnlyDiskStillShowsWhatIsStoredAndSavesOnceWritable) {
  const std::string root = MakeTempDir("readonly");
  const std::string data = root + "/data";
  {
    SmallDisk disk(root, "1m");
    if (!disk.ready()) GTEST_SKIP() << "no tmpfs of our own on this machine (unshare -rm, nsenter)";
    auto start = [&] { return std::make_unique<DriverProcess>(std::vector<std::string>{"--data-dir", data},
                                                              std::vector<std::string>{}, disk.Launcher()); };
    {
      auto game = start();
      ASSERT_TRUE(game->Send(SetCoins(1000))["ok"]);
      ASSERT_TRUE(game->Send({{"cmd", "set_pref"}, {"key", "Vehicle"}, {"type", "int"}, {"value", 3}})["ok"]);
      game->Send({{"cmd", "quit"}});
      ASSERT_EQ(game->Wait(), 0);
    }
    ASSERT_TRUE(disk.Remount("ro"));
    {
      auto game = start();
      EXPECT_EQ(game->Send(kCoins)["value"], 1000);
      Json a = game->Send(SetCoins(2000));
      EXPECT_FALSE(a.value("ok", true)) << a.dump();
      EXPECT_EQ(game->Send(kCoins)["value"], 2000);
      ASSERT_TRUE(disk.Remount("rw"));
      // The next write opens the store after all: the owed coins go with it,
      // and what the file held stays.
      ASSERT_TRUE(game->Send({{"cmd", "set_pref"}, {"key", "Player"}, {"type", "int"}, {"value", 2}})["ok"]);
      EXPECT_EQ(game->Send({{"cmd", "prefs"}, {"key", "Vehicle"}})["value"], 3);
      game->Kill();
    }
    {
      auto game = start();
      Json all = game->Send({{"cmd", "prefs"}})["prefs"];
      EXPECT_EQ(all["Coins"], 2000) << all.dump();
      EXPECT_EQ(all["Vehicle"], 3) << all.dump();
      EXPECT_EQ(all["Player"], 2) << all.dump();
      game->Send({{"cmd", "quit"}});
      EXPECT_EQ(game->Wait(), 0);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace
