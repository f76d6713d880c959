// The menu left alone in a window costs next to nothing: over ten seconds
// of frames of the real menu of a returning player, the window draws almost
// no picture anew. The day's reward page beats its claim button the whole
// time, and the beat's two pictures are kept and copied back; once the
// reward is claimed the menu is a still picture. Counted by the
// driver's `pictures` (drawn, copied back, left as they were), so nothing
// here depends on how fast the machine is.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/DriverProcess.hpp"
#include "support/Xvfb.hpp"

namespace {

using Json = nlohmann::json;

struct Pictures {
  long made = 0, reshown = 0, unchanged = 0, changes = 0;
  static Pictures From(const Json& a) {
    return {a.value("made", -1L), a.value("reshown", -1L), a.value("unchanged", -1L), a.value("changes", -1L)};
  }
  Pictures operator-(const Pictures& o) const {
    return {made - o.made, reshown - o.reshown, unchanged - o.unchanged, changes - o.changes};
  }
};

class IdleMenuWindow : public ::testing::Test {
 protected:
  static constexpr int kIdleFrames = 600;  // ten seconds at 60 frames a second

  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb not available";
    dir_ = MakeTempDir("idle-menu");
    {  // a returning player, as the menu budget is measured
      DriverProcess prep({"--data-dir", dir_});
      prep.Send({{"cmd", "set_pref"}, {"key", "First Time"}, {"type", "int"}, {"value", 1}});
      prep.Send({{"cmd", "quit"}});
      prep.Wait();
    }
    game_ = std::make_unique<DriverProcess>(
        std::vector<std::string>{"--window", "--scene", "Menu", "--data-dir", dir_, "--seed", "3"},
        std::vector<std::string>{"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null",
                                 "SDL_AUDIODRIVER=dummy"});
    Ok({{"cmd", "step"}, {"frames", 180}});  // the pages slide in and settle
  }
  void TearDown() override {
    if (game_) {
      game_->Send({{"cmd", "quit"}});
      game_.reset();
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  Json Ok(const Json& cmd) {
    Json a = game_->Send(cmd);
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  Pictures Count() { return Pictures::From(Ok({{"cmd", "pictures"}})); }
  // What the window did with the pictures of kIdleFrames frames left alone.
  Pictures Idle() {
    Pictures before = Count();
    Ok({{"cmd", "step"}, {"frames", kIdleFrames}});
    return Count() - before;
  }

  static void SetUpTestSuite() { xvfb_ = std::make_unique<Xvfb>(), display_ = xvfb_->display(); }
  static void TearDownTestSuite() { xvfb_.reset(); }
  static inline std::unique_ptr<Xvfb> xvfb_;
  static inline std::string display_;
  std::string dir_;
  std::unique_ptr<DriverProcess> game_;
};

TEST_F(IdleMenuWindow, TheBeatingClaimButtonIsDrawnOnceAndThenCopiedBack) {
  ASSERT_EQ(Ok({{"cmd", "get"}, {"binding", "DailyRewards.ButtonClaim(0)"}})["active"], true)
      << "the day's reward page is up";
  Pictures d = Idle();
  // Its two pictures are drawn twice each at most (once new, once more to
  // be kept as they came back), and may have been while the page settled.
  EXPECT_LE(d.made, 4);
  // The button still beats: its picture changes twice a beat of 1.1 s, and
  // nothing else on the screen moves.
  EXPECT_GE(d.changes, 8) << "the beat is on screen";
  EXPECT_LE(d.changes, 30);
  EXPECT_LE(d.made + d.reshown, kIdleFrames / 10);
}

TEST_F(IdleMenuWindow, AfterTheClaimTheMenuIsAStillPicture) {
  Ok({{"cmd", "tap"}, {"binding", "DailyRewards.ButtonClaim(0)"}});
  Ok({{"cmd", "step"}, {"frames", 120}});
  Ok({{"cmd", "tap"}, {"binding", "PopUpManager.PopUpButtonClick"}});
  Ok({{"cmd", "step"}, {"frames", 120}});
  Pictures d = Idle();
  // The page slid away still beats the next day's button, off the screen,
  // where it changes nothing the window shows.
  EXPECT_EQ(d.changes, 0);
  // Only the window's refresh once a second without a new picture puts one
  // up, and the first such is the only one drawn.
  EXPECT_LE(d.made, 1);
}

}  // namespace
