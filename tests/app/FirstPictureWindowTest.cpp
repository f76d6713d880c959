// A player's first start in a window under X11: the one window there is
// shows the splash's colour, it is the window the game draws in, and the
// window manager's close ends the game as a quit does.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/DriverProcess.hpp"
#include "support/XScreen.hpp"
#include "support/Xvfb.hpp"

namespace {

TEST(FirstPicture, TheSplashsWindowIsTheOneTheGameDrawsInAndClosingItEndsTheGame) {
  Xvfb x("1600x900x24");
  if (x.display().empty()) GTEST_SKIP() << "Xvfb not available";
  const std::string dir = MakeTempDir("first-picture");
  {
    DriverProcess game({"--window", "--data-dir", dir}, {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11",
                                                         "ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 2}}).value("ok", false));
    ASSERT_EQ(game.Send({{"cmd", "scene"}})["scene"], "Splash");
    {
      XScreen screen(x.display());
      std::vector<Window> shown = screen.TopWindows(1280, 720);
      ASSERT_EQ(shown.size(), 1u) << "the window shown first and the one drawn in are not the same";
      // The splash's ground, drawn by the game over the colour the window
      // appeared with.
      EXPECT_EQ(screen.At(shown[0], 2, 2), 0x121622);
      EXPECT_EQ(screen.At(shown[0], 1277, 717), 0x121622);
      screen.SendClose(shown[0]);
    }
    // A game that did not hear the close is stopped here rather than left hanging.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
      ended = waitpid(game.pid(), &status, WNOHANG) == game.pid();
      if (!ended) usleep(10000);
    }
    if (!ended) game.Kill();
    ASSERT_TRUE(ended) << "the window's close did not end the game";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not a clean end (progress unsaved?)";
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
