#pragma once
// The platform's game services, simulated: one local player, achievement
// progress and leaderboard scores kept in "game_services.json" in the data
// dir, and the achievements and leaderboard screens as overlay screens.
//
// Sign-in ends in success or failure as the setting "gameServicesSignIn"
// says ("success" by default, or "failure"), on the main thread in the next
// frame, with a banner as the real service greets a player. Reports from a
// player who is not signed in fail. Achievement progress only grows and an
// achievement counts as unlocked at 100 percent; a leaderboard keeps the
// player's best score. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bw {

class GameServicesSdk {
 public:
  struct Achievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
  };
  struct ScoreReport {
    std::string leaderboard;
    int64_t score = 0;
  };

  static void Authenticate(std::function<void(bool success)> done);
  static bool IsAuthenticated();
  // The setting "gameServicesPlayerName", default "Player".
  static std::string PlayerName();
  static void SignOut();

  // Completion: whether the service took the report.
  static void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done = {});
  static void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done = {});
  // The achievements the player has made progress on.
  static void LoadAchievements(std::function<void(std::vector<Achievement>)> done);

  static void ShowAchievementsUI();
  static void ShowLeaderboardUI();

  // What the store holds, and every score report taken, for tests and the driver.
  static std::vector<Achievement> Achievements();
  static std::vector<ScoreReport> Reports();
  static int64_t BestScore(const std::string& leaderboardId);  // 0 when none
  static int AuthenticationRequests();

  static void Load();
  static void Reset();
};

}  // namespace bw
