// Milestones: the events of play unlock the achievement each one stands for
// and a finish posts the total of the finished levels' best scores, only for
// a signed-in player, and nothing is kept back for a later sign-in.
#include <functional>

#include "ads/JAds.hpp"
#include "platform/sdk/GameServicesSdk.hpp"
#include "progress/GameData.hpp"
#include "services/JGameServices.hpp"
#include "services/Milestones.hpp"
#include "services/ServicesFixture.hpp"

namespace {

using Sdk = bw::GameServicesSdk;

// Drives the milestone calls against the simulated game services and reads back what arrived
// there. A test stores level results through GameData, calls an event on Milestones, then compares
// the achievements and score reports the SDK has recorded. Those records, the stored prefs and the
// statics of Milestones outlive a single case, so they are put back before each one. An event has
// to come after SignIn for its effect to show.
class MilestonesTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    Milestones::ResetStatics();
    Add<JAllCalls>("Services");
    Add<JGameServices>("GameServices");
  }
  void TearDown() override {
    Milestones::ResetStatics();
    ServicesFixture::TearDown();
  }
  // A failed ASSERT here returns from this helper only, and the calling test goes on.
  void SignIn() {
    JAllCalls::SignInGoogle();
    engine.Step(1);
    ASSERT_TRUE(JAllCalls::IsConnectedWithGoogle());
  }
  std::vector<std::string> Unlocked() const {
    std::vector<std::string> out;
    for (const Sdk::Achievement& a : Sdk::Achievements())
      if (a.completed) out.push_back(a.id);
    return out;
  }
  // A best score alone does not make a level finished, so the posting test uses this for levels 0
  // and 2 but sets only a score for level 1.
  static void Finish(int level, int score) {
    GameData::SetLevel(level);
    GameData::SetBestTime(level, 30.f + level);
    GameData::SetBestScore(level, score);
  }
};

std::string Id(int n) { return JAds::googleAchievementIDs()[n]; }

}  // namespace

TEST_F(MilestonesTest, EachEventUnlocksTheAchievementItStandsFor) {
  struct Case {
    const char* what;
    std::function<void()> event;
    std::vector<int> unlocked;
  };
  const std::vector<Case> cases = {
      {"a first finish of two levels",
       [] {
         Finish(0, 100);
         Milestones::LevelFinished(2);
       },
       {Milestones::kFirstFinish}},
      {"the last level of two",
       [] {
         // LevelFinished takes the number of levels: with 2, finishing level 0 alone earns the
         // first-finish achievement, while levels 0 and 1 together earn both from this single
         // call.
         Finish(0, 100);
         Finish(1, 50);
         Milestones::LevelFinished(2);
       },
       {Milestones::kFirstFinish, Milestones::kEveryLevel}},
      {"a back flip", [] { Milestones::BackFlip(); }, {Milestones::kBackFlip}},
      {"a front flip", [] { Milestones::FrontFlip(); }, {Milestones::kFrontFlip}},
      {"a bike", [] { Milestones::BikeBought(); }, {Milestones::kBikeBought}},
  };
  // Id indexes this list with the Milestones constants and checks no bounds, so a list of another
  // length must stop the test here.
  ASSERT_EQ(JAds::googleAchievementIDs().size(), static_cast<size_t>(Milestones::kCount));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bw::Prefs::DeleteAll();
    bw::PlatformSdk::ResetAll();
    Milestones::ResetStatics();
    bw::Config::Set("gameServicesSignIn", "success");
    // The object is replaced too, because from the second case on it has been through a sign-in
    // that the SDK reset has just wiped.
    engine.Destroy(*engine.Find("GameServices"));
    engine.Step(1);
    Add<JGameServices>("GameServices");
    SignIn();
    c.event();
    std::vector<std::string> want;
    for (int n : c.unlocked) want.push_back(Id(n));
    std::vector<std::string> got = Unlocked();
    // Both sides are sorted so that the order of unlocking does not matter.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
}

TEST_F(MilestonesTest, AFinishPostsTheTotalOfTheFinishedLevelsBestScores) {
  SignIn();
  Finish(0, 300);
  Finish(2, 450);  // level 1 not finished: its stored score does not count
  GameData::SetBestScore(1, 999);
  Milestones::LevelFinished(4);
  ASSERT_EQ(Sdk::Reports().size(), 1u);
  // 300 for level 0 plus 450 for level 2; counting level 1's 999 would give 1749.
  EXPECT_EQ(Sdk::Reports()[0].score, 750);
  EXPECT_EQ(Sdk::Reports()[0].leaderboard, JAds::googleLeaderBoardAndroidID());
  EXPECT_EQ(Unlocked(), std::vector<std::string>{Id(Milestones::kFirstFinish)});
}

TEST_F(MilestonesTest, SignedOutNothingIsSentOrKeptAndTheNextEventAfterSignInIsSent) {
  Finish(0, 300);
  Milestones::LevelFinished(1);
  Milestones::BackFlip();
  Milestones::BikeBought();
  SignIn();
  // Read after the sign-in, so any of the three earlier calls that had been queued would show up
  // here.
  EXPECT_TRUE(Sdk::Reports().empty());
  EXPECT_TRUE(Unlocked().empty());
  // The same event was already raised while signed out; that call must not have marked it as
  // earned, or this one would send nothing.
  Milestones::BackFlip();
  EXPECT_EQ(Unlocked(), std::vector<std::string>{Id(Milestones::kBackFlip)});
  // Earned again in the same run: not sent again.
  const size_t before = Sdk::Achievements().size();
  Milestones::BackFlip();
  EXPECT_EQ(Sdk::Achievements().size(), before);
}
