#pragma once
// The controller of the game scene ("InGame"): the level run's rules. It
// builds the run it is handed (level, bike, rider), owns the run's state and
// its control record, runs the first-time help, pause, settings, retry and
// home, and turns the detectors' reports into completion, failure or the
// save-me offer. Every way out of the scene goes through one loading
// sequence that also places ads. Its pages come and go through LevelPages.
//
// Time: delayed calls and sequences run in game time (held while the time
// scale is 0); the panel motions run in real time, so a paused game still
// slides its pause panel in.
#include <string>
#include <vector>

#include "ads/JReceivers.hpp"
#include "game/LevelPages.hpp"
#include "game/RunSetup.hpp"
#include "game/RunState.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"

class Motorcycle_Controller;
class GostController;
class PageTween;
class RunClock;
namespace bw {
class Image;
class Text;
}  // namespace bw

class GameManager : public bw::Component, public JRewardReceiver {
  BW_CLASS(GameManager)
 public:
  static bw::Ref<GameManager> instance;

  // ---- scene content, set by the scene builder
  std::vector<bw::Prefab> levels;  // by level index
  int currentMotoCycle = 0;        // kept for the scene data; nothing reads it
  std::vector<bw::Prefab> motorCycles;  // by bike number; entry 0 is never chosen
  bw::Ref<bw::GameObject> spawnPointForMotorCycle;
  bw::Ref<Motorcycle_Controller> playercontroller;
  bw::Ref<GostController> ghostSelected;
  bw::Ref<bw::Image> saveMeTimer;
  bw::Ref<bw::GameObject> uiInGame;
  bw::Ref<bw::GameObject> claim2xBtn;
  bw::Ref<bw::GameObject> nextLevelBtn;
  bw::Ref<PageTween> saveMePage;
  bw::Ref<PageTween> loadingPage;
  bw::Ref<bw::GameObject> pausePage;
  bw::Ref<bw::GameObject> settingsPage;
  bw::Ref<bw::GameObject> helpPage;
  bw::Ref<bw::GameObject> levelCompletePage;
  bw::Ref<bw::GameObject> levelFailedPage;
  bw::Ref<bw::Text> saveMeSeconds;
  bw::Ref<bw::Text> levelText;
  bw::Ref<bw::Text> scoreText;
  bw::Ref<bw::Text> rewardText;
  bw::Ref<bw::Text> levelCompleteScoreText;
  bw::Ref<bw::Text> totalText;
  int inGameMusicIndex = 1;  // which in-game track plays, 1 to 4
  bw::Prefab fxpre;          // finish celebration
  bw::Ref<bw::GameObject> bikeBody;
  bw::SequenceHandle routineSaveMeTimer;
  std::string rewardType;  // "SaveMe", "Claim2X" or empty
  int rewardCoins = 0;
  // The run clock with the best results, and the completion page's lines for them.
  bw::Ref<RunClock> runClock;
  bw::Ref<bw::Text> levelCompleteTimeText;  // this run's time
  bw::Ref<bw::Text> bestTimeText;           // "NEW BEST!" or the best time to beat
  // What this run rides (handed by the scene) and its state, handed to its bikes and gates.
  RunSetup runSetup;
  RunState runState;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  // Another app taking the screen pauses a run being ridden, as the back button does.
  void OnFocus(bool focused) override;
  // The HUD is up and the game runs (not behind the help, a page, an outcome
  // or the loading page): the riding controls are taken.
  bool Riding() const;

  // ---- on-screen controls
  void Accelerate();
  void StopAcceleration();
  void StartBreak();
  void StopBrake();
  void LeftRot();
  void StopLeftRot();
  void RightRot();
  void StopRightRot();

  // ---- help, pause, settings, retry, home
  void HelpDeTween();
  void ShowPause();
  void Resume();
  void ButtonSettings();
  void ButtonSettingsBack();
  // `from`: "pause" or "level failed"; any other value skips the page handling.
  void Retry(const std::string& from);
  void ButtonHome();
  void StopAllMusic();
  // Loading page, ads, then the scene: 3.65 s of game time.
  void LoadingShow(const std::string& sceneToLoad);
  // A new bike at the last gate, with the score it had there.
  void ReSpawn();

  // ---- completion
  void LevelCompleteByTime();
  void LoadFx();
  void RewardPlayer();
  void LevelCompleted();
  void ShowCBanner();
  void NextLevel();
  void ButtonClaim2x();

  // ---- failure and save-me
  void LevelFailedByTime();
  void LevelFailed();
  void ShowSaveMeByTime();
  void ShowSaveMe();
  void ContinueAtSaveMe();
  void NoAtSaveMe();

  // ---- rewarded-video results (through the service facade)
  void CallBackRewardByDelay() override;
  void CallBackReward() override;
  void CallBackRewardFailed() override;

 private:
  bw::Sequence LoadingSequence(std::string sceneToLoad);
  bw::Sequence NextLevelBtnDelay();
  bw::Sequence SaveMeTimerDelay();
  // Creates the chosen bike at `position` with the spawn point's rotation and
  // switches on the chosen rider.
  void CreateBike(bw::Vec3 position);
  static void Music(const std::string& name, bool play);

  RunSetup nextRun_;          // what a reload of this scene rides (retry, next level)
  LevelPages pages_{*this};  // shows and hides the pages below
  bool completing_ = false;  // the finish was reported in this run
  // A new player's first session has no page ads: they start once a level
  // has been finished in an earlier run.
  bool pageAds_ = false;
};
