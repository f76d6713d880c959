// A first session as a new player meets it, through the real binary and a
// frame at a time: the splash, the consent, level 1 ridden to its finish,
// home, and the menu with what greets them there. Modal pages come one at a
// time, each only after the one before has closed, and the first menu after
// the first level shows the daily reward and its confirmation, nothing more.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/DriverProcess.hpp"
#include "support/PlayerSteps.hpp"

namespace {

using Json = nlohmann::json;

// The modal pages by their object names (under the scene's Canvas) and the
// control a player closes each with.
const std::map<std::string, std::string> kModalPages = {
    {"dailyRewardsPage", "DailyRewards.ButtonClaim(0)"}, {"popUpPage", "PopUpManager.PopUpBackClick"},
    {"ratePage", "PopUpManager.RateBackClick"},         {"PopUpPage0", "PopUpManager.ButtonClose"},
    {"PopUpPage1", "PopUpManager.ButtonClose"},         {"PopUpPage2", "PopUpManager.ButtonClose"},
    {"PopUpPage3", "PopUpManager.ButtonClose"},
};

struct Opening {
  std::string page;
  long frame = 0;        // first frame it was on screen
  long closedFrame = -1;  // first frame it was off screen again
};

class FirstSession : public ::testing::Test {
 protected:
  void Start(const std::vector<std::pair<std::string, Json>>& prefs = {}) {
    const std::string dir = MakeTempDir("first");
    // Ad servers that refuse at once: the packaged ad document, without a name lookup.
    std::ofstream(dir + "/settings.json")
        << R"({"xmlUrlAndroid": "http://127.0.0.1:9/none", "imagePathUrl": "http://127.0.0.1:9/img/"})";
    game_ = std::make_unique<DriverProcess>(std::vector<std::string>{
        "--data-dir", dir + "/data", "--settings", dir + "/settings.json", "--seed", "11"});
    for (const auto& [key, value] : prefs)
      Send({{"cmd", "set_pref"}, {"key", key}, {"type", value.is_string() ? "string" : "int"}, {"value", value}});
  }
  void TearDown() override {
    if (game_) Send({{"cmd", "quit"}});
  }
  Json Send(const Json& cmd) { return game_->Send(cmd); }
  std::string Scene() { return Send({{"cmd", "scene"}}).value("scene", ""); }

  // A page is up while its sliding content lies on the screen.
  bool Up(const std::string& page) {
    Json a = Send({{"cmd", "get"}, {"path", "Canvas/" + page + "/" + page + "Content"}});
    if (!a.value("ok", false) || !a.value("active", false) || !a.contains("rect")) return false;
    const float x = a["rect"][0], y = a["rect"][1], w = a["rect"][2], h = a["rect"][3];
    const float sw = a["screen"][0], sh = a["screen"][1];
    return x < sw && x + w > 0 && y < sh && y + h > 0;
  }

  // One frame: what is up is noted (at most one modal page, or the test
  // fails), and the player acts as a finger would: closes an ad once it may
  // be closed, and a modal page once it has been read for a second.
  void Frame() {
    Send({{"cmd", "step"}, {"frames", 1}});
    ++frame_;
    std::vector<std::string> up;
    for (const auto& [page, close] : kModalPages)
      if (Up(page)) up.push_back(page);
    ASSERT_LE(up.size(), 1u) << "frame " << frame_ << ": " << Json(up).dump() << " up together";
    const std::string now = up.empty() ? "" : up[0];
    if (now != shown_) {
      if (!shown_.empty()) openings_.back().closedFrame = frame_;
      if (!now.empty()) openings_.push_back({now, frame_});
      shown_ = now;
      shownSince_ = frame_;
      closing_ = false;
    }
    if (player::AdShowing(*game_)) {
      if (player::Touchable(*game_, "AdOverlay.Close")) Send({{"cmd", "tap"}, {"binding", "AdOverlay.Close"}});
      return;
    }
    if (!now.empty() && !closing_ && frame_ - shownSince_ >= 60 && player::Touchable(*game_, kModalPages.at(now)))
      closing_ = Send({{"cmd", "tap"}, {"binding", kModalPages.at(now)}}).value("ok", false);
  }
  void Frames(double seconds) {
    for (long end = frame_ + static_cast<long>(seconds * 60); frame_ < end && !HasFatalFailure();) Frame();
  }
  // Frames until `done` holds, at most `seconds` long.
  template <class F>
  bool FramesUntil(double seconds, F done) {
    for (long end = frame_ + static_cast<long>(seconds * 60); frame_ < end && !HasFatalFailure(); Frame())
      if (done()) return true;
    return false;
  }
  // The menu until no modal page has been up for 5 s.
  void MenuUntilQuiet() {
    for (long end = frame_ + 60 * 60; frame_ < end && !HasFatalFailure(); Frame())
      if (shown_.empty() && !openings_.empty() && openings_.back().closedFrame > 0 &&
          frame_ - openings_.back().closedFrame > 300)
        return;
  }

  std::vector<std::string> Pages() const {
    std::vector<std::string> names;
    for (const Opening& o : openings_) names.push_back(o.page);
    return names;
  }
  // Each page opened only after the one before it had closed.
  void ExpectOneAfterAnother() const {
    for (size_t i = 1; i < openings_.size(); ++i) {
      EXPECT_GT(openings_[i - 1].closedFrame, 0) << openings_[i - 1].page;
      EXPECT_GT(openings_[i].frame, openings_[i - 1].closedFrame)
          << openings_[i].page << " opened before " << openings_[i - 1].page << " closed";
    }
  }

  std::unique_ptr<DriverProcess> game_;
  long frame_ = 0;
  std::string shown_;
  long shownSince_ = 0;
  bool closing_ = false;  // tapped once; it is on its way out
  std::vector<Opening> openings_;
};

}  // namespace

TEST_F(FirstSession, TheFirstMenuAfterLevelOneShowsTheRewardAndItsConfirmationOneAtATime) {
  Start();
  ASSERT_TRUE(FramesUntil(10, [&] { return Scene() == "SignInPage"; }));
  ASSERT_TRUE(Send({{"cmd", "tap"}, {"binding", "SignInPage.Continue"}})["ok"]);
  ASSERT_TRUE(FramesUntil(10, [&] { return Scene() == "InGame"; }));
  Frames(0.5);
  ASSERT_TRUE(Send({{"cmd", "call"}, {"class", "TrackPlayer"}, {"method", "RideRecordedTrack"}, {"args", {0}}})["result"]);
  ASSERT_TRUE(Send({{"cmd", "tap"}, {"binding", "GameManager.HelpDeTween"}})["ok"]);
  ASSERT_TRUE(FramesUntil(60, [&] { return Send({{"cmd", "get"}, {"path", "levelCompletePage"}}).value("active", false); }))
      << "the recorded track did not finish level 1";
  Frames(3.5);
  ASSERT_TRUE(FramesUntil(20, [&] {
    return player::Touchable(*game_, "GameManager.ButtonHome") &&
           Send({{"cmd", "tap"}, {"binding", "GameManager.ButtonHome"}}).value("ok", false);
  }));
  ASSERT_TRUE(FramesUntil(20, [&] { return Scene() == "Menu"; }));
  MenuUntilQuiet();
  if (HasFatalFailure()) return;

  EXPECT_EQ(Pages(), (std::vector<std::string>{"dailyRewardsPage", "popUpPage"}));
  ExpectOneAfterAnother();
  EXPECT_EQ(Send({{"cmd", "prefs"}, {"key", "Next_Reward_Index"}})["value"], 1);
  // The way on is open: nothing in front of PLAY.
  EXPECT_TRUE(player::Touchable(*game_, "Menu.OnPlay"));
}

TEST_F(FirstSession, AReturningPlayerWithARewardDueMeetsItThenItsConfirmationThenTheTipsOneAtATime) {
  Start({{"First Time", 1}, {"IsPrivacyAccept", "true"}, {"IsAccepted", 1}});
  // Claimed 25 hours ago by the device's own clock: a reward is due.
  Json now = Send({{"cmd", "clock"}, {"advance_hours", 0}});
  Send({{"cmd", "set_pref"}, {"key", "claimedRewardTime"}, {"type", "string"}, {"value", now["utc"]}});
  Send({{"cmd", "clock"}, {"advance_hours", 25}});
  ASSERT_TRUE(FramesUntil(20, [&] { return Scene() == "Menu"; }));
  MenuUntilQuiet();
  if (HasFatalFailure()) return;

  EXPECT_EQ(Pages(), (std::vector<std::string>{"dailyRewardsPage", "popUpPage", "PopUpPage0", "PopUpPage1",
                                               "PopUpPage2"}));
  ExpectOneAfterAnother();
}
