#pragma once
// What the player has achieved, told to the game services: the level run
// and the garage each report their event with one call, and this class
// decides which achievement it unlocks and what goes to the leaderboard.
//
// Achievements, by their position in the setting `googleAchievementIDs`:
//   0 first finish       the first level finished
//   1 first back flip    a back flip landed
//   2 first front flip   a front flip landed
//   3 every level        every level of the list finished at least once
//   4 a bike bought      a bike bought in the garage
// The leaderboard (`googleLeaderBoardAndroidID`) gets, at each finish, the
// total of the best scores of every finished level.
//
// A signed-out player sends nothing and nothing is kept for later (the game
// services drop the request); an achievement already sent in this run is not
// sent again.
#include <array>

class Milestones {
 public:
  enum Achievement { kFirstFinish = 0, kBackFlip = 1, kFrontFlip = 2, kEveryLevel = 3, kBikeBought = 4, kCount = 5 };

  // A level was finished and its best time and score are stored.
  // `levelCount`: the levels of the list (0: not known, no every-level check).
  static void LevelFinished(int levelCount);
  static void BackFlip();
  static void FrontFlip();
  static void BikeBought();

  // The total of the best scores of the finished levels 0 .. levelCount - 1.
  static int TotalScore(int levelCount);
  static void ResetStatics();  // tests

 private:
  static void Unlock(Achievement a);
  static std::array<bool, kCount> sent_;
};
