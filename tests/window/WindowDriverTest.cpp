// The driver in a window: commands sent after `quit`, and the end of input
// that follows, meet a process that is leaving, not a reader it left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DriverProcess.hpp"

TEST(WindowDriver, InputAfterQuitAndItsEndLeaveTheProcessExitingCleanly) {
  const std::string dir = MakeTempDir("window-quit");
  {
    DriverProcess game({"--window", "--scene", "InGame", "--data-dir", dir},
                       {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy"});
    auto step = game.Send({{"cmd", "step"}, {"frames", 2}});
    ASSERT_TRUE(step.value("ok", false)) << step.dump();
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    // Nothing answers these: the game has stopped reading. Their arrival and
    // the closed input must not disturb its exit.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game.SendLine(R"({"cmd":"step","frames":1})")["error"], "no answer");
    EXPECT_EQ(game.Wait(), 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
