/*
 * Runs one level from scene start to the next scene load: it builds the level, puts a bike and
 * rider into it, and moves between the HUD and the pause, save-me, failure and completion pages.
 * runState holds what outlives a bike, such as score, last gate and held controls, while runSetup
 * says which level, bike and ghost to build. The ...ByTime methods take in an outcome and show its
 * page after a delay. Rewarded videos report back to CallBackReward, which reads rewardType to
 * know what to pay. Leaving goes through LoadingShow.
 */
#include "game/GameManager.hpp"

#include "ads/JAdController.hpp"
#include "ads/JAllCalls.hpp"
#include "frontend/PopUpManager.hpp"
#include "frontend/Settings.hpp"
#include "frontend/SoundNames.hpp"
#include "game/Checkpoint.hpp"
#include "progress/GameData.hpp"
#include "game/GostController.hpp"
#include "game/LevelBuilder.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/RunClock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Tween.hpp"
#include "services/Milestones.hpp"
#include "platform/prefs/Prefs.hpp"

bw::Ref<GameManager> GameManager::instance;

namespace {

std::string InGameTrack(int index) { return sound_names::InGame(index); }

}  // namespace

// ---- engine callbacks

void GameManager::OnCreate() {
  runState.score = 0;
  runState.levelRun = this;
  instance = this;
  JReceivers::levelRun.Set(*this, *this);
  // Picked once for the whole run: later stop calls build the track's name from this index, so
  // changing it midway would leave the first track playing.
  inGameMusicIndex = bw::Random::Range(1, 5);
  // The audio switches restart this run's track when music is turned back on.
  Settings::levelMusicIndex = [] { return GameManager::instance ? GameManager::instance->inGameMusicIndex : 0; };
}

void GameManager::OnStart() {
  // Read once, so a level unlocked by finishing this run does not switch the page ads on until the
  // scene starts again.
  pageAds_ = GameData::IsLevelUnlock(1);
  Music(InGameTrack(inGameMusicIndex), true);
  bw::Device::SetNeverSleep(true);
  // A scene without any templates (a test track) brings its own bike and ground.
  if (!motorCycles.empty())
    CreateBike(spawnPointForMotorCycle ? spawnPointForMotorCycle->transform().position() : bw::Vec3{});

  int level = runSetup.level;
  if (!levels.empty() && (level < 0 || level >= static_cast<int>(levels.size()))) {
    // A stored index past the list (levels removed, an older store) plays the
    // nearest shipped level, which can be finished, and is stored so.
    const int nearest = level < 0 ? 0 : static_cast<int>(levels.size()) - 1;
    bw::Log::Warning("level index " + std::to_string(level) + " is not among the " + std::to_string(levels.size()) +
                   " levels; playing level " + std::to_string(nearest + 1));
    // With 12 levels a stored 15 becomes index 11, logged as level 12, and a stored -3 becomes
    // index 0.
    level = nearest;
    runSetup.level = level;
    GameData::SetLevel(level);
  }
  // Copied after the correction above, so a retry asks for the level that was really played.
  // NextLevel changes only its level.
  nextRun_ = runSetup;
  bw::GameObject* built = nullptr;
  if (level >= 0 && level < static_cast<int>(levels.size())) {
    built = levels[level].Instantiate();
  } else if (!levels.empty() || !motorCycles.empty()) {
    // The index is in range by now if there are levels, so this branch means an empty level list
    // beside at least one bike template.
    bw::Log::Error("level index " + std::to_string(level) + " has no level file; playing the safe level");
    built = &LevelBuilder::Build(gameObject().engine(), LevelLibrary::SafeLevel());
  }
  if (built)
    for (Checkpoint* gate : built->GetComponentsInChildren<Checkpoint>(true)) gate->run = &runState;

  // Without a help page nothing could close it, so the game must not wait.
  if (!GameData::IsFirstTimeDone() && helpPage) {
    pages_.ShowHelp(true);
    bw::Time::SetTimeScale(0);
  }
  if (ghostSelected) ghostSelected->SetPosition();
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(sound_names::kStartPoint);
  pages_.ShowLevel(level);
}

void GameManager::OnUpdate() { pages_.ShowScore(runState.score); }

void GameManager::OnDestroy() {
  JReceivers::levelRun.Clear(*this);
  // Another manager may have made itself the instance by now; its reference must survive this
  // one's end.
  if (instance.get() == this) instance.reset();
}

// The time scale counts too, because OnStart opens the help page by stopping time and leaves the
// HUD alone.
bool GameManager::Riding() const { return pages_.HudShown() && gameObject().engine().timeScale() > 0; }

// The pause stops the run clock with it.
void GameManager::OnFocus(bool focused) {
  // Losing focus while another page or the help is open must not put the pause page on top of it.
  if (!focused && Riding()) ShowPause();
}

// ---- on-screen controls

// They write the run's control record: a bike made later (a respawn, the
// first frame of a reloaded scene) rides with what is held.
void GameManager::Accelerate() { runState.controls.Accelerate(); }
void GameManager::StopAcceleration() { runState.controls.StopAcceleration(); }
void GameManager::StartBreak() { runState.controls.StartBrake(); }
void GameManager::StopBrake() { runState.controls.StopBreak(); }
void GameManager::LeftRot() { runState.controls.LeftRot(); }
void GameManager::StopLeftRot() { runState.controls.StopLeftRot(); }
void GameManager::RightRot() { runState.controls.RightRot(); }
void GameManager::StopRightRot() { runState.controls.StopRightRot(); }

// ---- help, pause, settings, retry, home

void GameManager::HelpDeTween() {
  // Undoes the stop made in OnStart and stores that help was seen, so later starts skip it.
  bw::Time::SetTimeScale(1);
  pages_.ShowHelp(false);
  GameData::SetFirstTimeDone();
}

void GameManager::ShowPause() {
  pages_.ShowPausePanel(true);
  pages_.ShowHud(false);
  // The pause page's own ad placement (switched off in the packaged
  // configuration): an interstitial is no answer to opening pause.
  if (pageAds_) JAllCalls::ShowAdAt(eJAdsPage::paused, 0, 0);
  bw::Time::SetTimeScale(0);
  JAllCalls::ShowExitPage2();
}

void GameManager::Resume() {
  pages_.ShowPausePanel(false);
  pages_.ShowHud(true);
  bw::Time::SetTimeScale(1);
  JAllCalls::HideAll();
}

// Time stays stopped through both settings methods; Resume, a retry from pause or ButtonHome
// starts it again.
void GameManager::ButtonSettings() {
  pages_.ShowPausePanel(false);
  pages_.ShowSettingsPanel(true);
}

void GameManager::ButtonSettingsBack() {
  pages_.ShowSettingsPanel(false);
  pages_.ShowPausePanel(true);
}

// `from` names the page the button was on. Only the pause page has stopped time, so only that
// branch sets the scale back to 1. Another value closes no page but still reloads the scene.
void GameManager::Retry(const std::string& from) {
  if (from == "pause") {
    JAllCalls::HideAll();
    bw::Time::SetTimeScale(1);
    pages_.ShowPausePanel(false);
  } else if (from == "level failed") {
    pages_.ShowFailurePage(false);
  }
  if (JAdController* ads = JAdController::instance.get()) ads->HideBanner();
  StopAllMusic();
  LoadingShow(gameObject().engine().ActiveSceneName());
}

void GameManager::ButtonHome() {
  JAllCalls::HideAll();
  StopAllMusic();
  bw::Time::SetTimeScale(1);
  LoadingShow("Menu");
}

// Names the tracks that riding, failing and finishing start, so a caller need not know which of
// them is on.
void GameManager::StopAllMusic() {
  for (const std::string& track : {InGameTrack(inGameMusicIndex), std::string(sound_names::kEngineSound),
                                   std::string(sound_names::kLevelFailedFX), std::string(sound_names::kLevelFailedBG),
                                   std::string(sound_names::kLevelComplete)})
    Music(track, false);
}

void GameManager::LoadingShow(const std::string& sceneToLoad) { StartSequence(LoadingSequence(sceneToLoad)); }

// The name is taken by value because the coroutine runs on after its caller has returned, when a
// reference could dangle. Counting its waits, the ad is asked for at 0.4 s, the banner at 0.65 s,
// and the scene loads at 3.65 s.
bw::Sequence GameManager::LoadingSequence(std::string sceneToLoad) {
  JAllCalls::HideAll();
  pages_.ShowLoadingPage();
  co_await bw::WaitSeconds(0.4f);
  JAllCalls::ShowAdAt(eJAdsPage::loading, 0, 0);
  co_await bw::WaitSeconds(0.25f);
  JAllCalls::ShowBanner();
  co_await bw::WaitSeconds(3.f);
  JAllCalls::HideBanner();
  bw::Engine& e = gameObject().engine();
  // This scene again (retry, next level) rides the run it is handed.
  if (sceneToLoad == e.ActiveSceneName()) RunRequest::Ask(e, nextRun_);
  e.LoadScene(sceneToLoad);
}

// Replaces the bike and keeps the level as it stands. The new bike appears at the last gate, or at
// the spawn point if none was passed, or at the origin if there is no spawn point either.
void GameManager::ReSpawn() {
  if (Motorcycle_Controller* old = playercontroller.get()) {
    // Off at once so its bodies leave the world before the new bike arrives.
    bw::GameObject& root = old->transform().root()->gameObject();
    root.SetActive(false);
    gameObject().engine().Destroy(root);
  }
  bw::Transform* gate = runState.lastPoint.get();
  const bw::Vec3 spawn = spawnPointForMotorCycle ? spawnPointForMotorCycle->transform().position() : bw::Vec3{};
  CreateBike(gate ? gate->position() : spawn);
  if (ghostSelected) ghostSelected->SetPosition();
  // Points won since the gate are lost: with 350 saved there and 480 now, the ride goes on from
  // 350.
  runState.score = runState.scoreAtLastPoint;
  if (RunClock* clock = runClock.get()) clock->Respawned();
}

void GameManager::CreateBike(bw::Vec3 position) {
  // Cleared first, so that each early return below leaves null, which the other methods check for,
  // and not the bike being replaced.
  playercontroller.reset();
  ghostSelected.reset();
  int bike = runSetup.bike;
  // Bike numbers start at 1 and entry 0 is not ridden. With four entries 1 to 3 are valid, and 0
  // or 4 falls back to 1.
  if (bike <= 0 || bike >= static_cast<int>(motorCycles.size())) {
    bw::Log::Error("bike number " + std::to_string(bike) + " has no template; riding bike 1");
    bike = 1;
  }
  // Bike 1 itself is missing when the list has fewer than two entries; the level then goes on
  // without a bike.
  if (bike >= static_cast<int>(motorCycles.size())) return;
  const bw::Quat rotation = spawnPointForMotorCycle ? spawnPointForMotorCycle->transform().rotation() : bw::Quat{};
  bw::GameObject* root = motorCycles[bike].Instantiate(position, rotation);
  if (!root) return;
  root->SetActive(true);
  playercontroller = root->GetComponentInChildren<Motorcycle_Controller>(true);
  if (!playercontroller) return;
  // The bike joins the manager's run instead of keeping one of its own, which is how the score and
  // last gate outlive a respawn.
  playercontroller->UseRun(runState);

  auto& riders = playercontroller->characters;
  // Riders are numbered from 1 as well, and an empty entry is refused like a number out of range.
  int ghost = runSetup.ghost;
  if (ghost <= 0 || ghost >= static_cast<int>(riders.size()) || !riders[ghost]) {
    bw::Log::Error("ghost number " + std::to_string(ghost) + " has no figure; riding ghost 1");
    ghost = 1;
  }
  // Checked again because figure 1 may be missing too; then no figure is switched on and
  // ghostSelected stays null.
  if (ghost < static_cast<int>(riders.size()) && riders[ghost]) {
    riders[ghost]->gameObject().SetActive(true);
    ghostSelected = riders[ghost];
  }
}

// ---- completion

void GameManager::LevelCompleteByTime() {
  // A rider that touches the finish twice must not be paid twice.
  if (completing_) return;
  // Nothing here clears the flag, so a manager completes its level once at most.
  completing_ = true;
  Music(InGameTrack(inGameMusicIndex), false);
  Music(sound_names::kEngineSound, false);
  Music(sound_names::kLevelComplete, true);
  LoadFx();
  // Fixes rewardCoins now, three seconds before LevelCompleted stores it, so the sum shown is the
  // sum paid.
  RewardPlayer();
  if (RunClock* clock = runClock.get()) {
    pages_.ShowTimes(clock->Finish(runState.score));
  }
  Milestones::LevelFinished(static_cast<int>(levels.size()));
  Invoke("LevelCompleted", 3.f);
  pages_.ShowHud(false);
}

void GameManager::LoadFx() {
  Motorcycle_Controller* bike = playercontroller.get();
  if (!bike || !bike->body) return;
  bikeBody = &bike->body->gameObject();
  bw::Transform& frame = bikeBody->transform();
  // The frame is passed as parent so that the effect travels with the bike.
  if (fxpre.valid()) fxpre.Instantiate(frame.position(), bw::Quat{}, &frame);
}

void GameManager::RewardPlayer() {
  const int r = bw::Random::Range(150, 250);
  // Half the score is added in whole coins: a draw of 200 with a score of 301 gives 200 + 150 =
  // 350.
  rewardCoins = r + runState.score / 2;
  pages_.ShowReward(runState.score, rewardCoins);
}

void GameManager::LevelCompleted() {
  pages_.ShowCompletionPage(true);
  if (pageAds_) JAllCalls::ShowAdAt(eJAdsPage::levelCom, 0.45f, 0.45f);
  Invoke("ShowCBanner", 0.45f);
  // The next level opens while there is one; a scene without level templates
  // (a test track) keeps the eleven-level bound. The coins and the unlock are stored as one.
  const int level = runSetup.level;
  const int lastLevel = levels.empty() ? 10 : static_cast<int>(levels.size()) - 1;
  // With 12 levels lastLevel is 11: finishing index 10 passes 11 to unlock, and finishing index 11
  // passes -1, for no unlock.
  GameData::FinishLevel(rewardCoins, level < lastLevel ? level + 1 : -1);
  StartSequence(NextLevelBtnDelay());
}

// The offer to double stands for three seconds. A claim made in that time still pays after the
// offer is gone, since CallBackReward looks only at rewardType.
bw::Sequence GameManager::NextLevelBtnDelay() {
  pages_.OfferDoubleReward(true);
  co_await bw::WaitSeconds(3.f);
  pages_.OfferDoubleReward(false);
}

void GameManager::ShowCBanner() {
  JAllCalls::ShowCSmallBanner();
  JAllCalls::ShowBanner();
}

void GameManager::NextLevel() {
  StopAllMusic();
  pages_.ShowCompletionPage(false);
  // After the last level the way on is the menu, not a level that is not there.
  if (!levels.empty() && runSetup.level + 1 >= static_cast<int>(levels.size())) {
    bw::Log::Info("the last level is done; back to the menu");
    LoadingShow("Menu");
    return;
  }
  // Both are needed: SetLevel stores the choice, while the reload below rides nextRun_. Bike and
  // ghost stay as they were.
  GameData::SetLevel(runSetup.level + 1);
  nextRun_.level = runSetup.level + 1;
  LoadingShow(gameObject().engine().ActiveSceneName());
}

void GameManager::ButtonClaim2x() {
  // Set before the video is asked for, because the result comes back later and carries no purpose
  // of its own.
  rewardType = "Claim2X";
  JAllCalls::ShowRewardedVideo();
}

// ---- failure and save-me

void GameManager::LevelFailedByTime() {
  Music(sound_names::kEngineSound, false);
  Music(InGameTrack(inGameMusicIndex), false);
  Music(sound_names::kLevelFailedBG, true);
  Music(sound_names::kLevelFailedFX, true);
  Invoke("LevelFailed", 2.f);
}

void GameManager::LevelFailed() {
  // A completion page that is already up wins over a failure still waiting out its two seconds.
  if (pages_.CompletionShown()) return;
  pages_.ShowFailurePage(true);
  if (pageAds_) JAllCalls::ShowAdAt(eJAdsPage::levelFail, 0.45f, 0.45f);
  Invoke("ShowCBanner", 0.45f);
  pages_.ShowHud(false);
  if (JAdController* ads = JAdController::instance.get()) ads->ShowBanner();
}

void GameManager::ShowSaveMeByTime() { Invoke("ShowSaveMe", 1.5f); }

void GameManager::ShowSaveMe() {
  pages_.ShowHud(false);
  pages_.ShowSaveMePage(true);
  pages_.FillCountdown();
  // The handle is kept so that ContinueAtSaveMe can stop the countdown.
  routineSaveMeTimer = StartSequence(SaveMeTimerDelay());
}

bw::Sequence GameManager::SaveMeTimerDelay() {
  for (;;) {
    co_await bw::WaitSeconds(0.02f);
    const float left = pages_.CountDown(0.01f);
    // Negative has to be tested before zero. Without a ring the page stays up until a button is
    // pressed, whereas zero means the time ran out and brings the failure page.
    if (left < 0.f) co_return;  // no countdown ring to count on
    if (left <= 0.f) {
      pages_.ShowSaveMePage(false);
      pages_.ShowFailurePage(true);
      co_return;
    }
  }
}

void GameManager::ContinueAtSaveMe() {
  // Otherwise the countdown could run out and bring up the failure page during the video.
  // CallBackRewardFailed starts it again.
  if (routineSaveMeTimer) StopSequence(routineSaveMeTimer);
  rewardType = "SaveMe";
  JAllCalls::ShowRewardedVideo();
}

// The countdown goes on: when it runs out it shows the failure page again.
void GameManager::NoAtSaveMe() {
  pages_.ShowSaveMePage(false);
  pages_.ShowFailurePage(true);
  if (JAdController* ads = JAdController::instance.get()) ads->ShowBanner();
}

// ---- rewarded-video results

void GameManager::CallBackRewardByDelay() { Invoke("CallBackReward", 0.25f); }

// One watched video pays its purpose once: the purpose is used up here, so
// a network that reports the same view again pays nothing more.
void GameManager::CallBackReward() {
  const std::string purpose = std::move(rewardType);
  // A moved-from string is valid but its content is unspecified, so only clear() makes sure the
  // purpose is gone.
  rewardType.clear();
  if (purpose == "SaveMe") {
    pages_.ShowSaveMePage(false);
    ReSpawn();
    pages_.ShowHud(true);
  } else if (purpose == "Claim2X") {
    pages_.OfferDoubleReward(false);
    // LevelCompleted has paid the same sum once already, so adding it again doubles it: 350
    // becomes 700 in all.
    GameData::AddCoins(rewardCoins);
    if (PopUpManager* p = PopUpManager::instance.get())
      p->PopUpContent("Awesome!!!", "Thanks For Watching Ads, Your Rewards Has Been Doubled.",
                      "Would You Mind Rating Our Game", "RATE");
    pages_.ShowDoubledTotal(rewardCoins);
  }
}

void GameManager::CallBackRewardFailed() {
  // Only the save-me offer has a countdown to take up again. The ring is not refilled, so it goes
  // on from where it was stopped.
  if (rewardType != "SaveMe") return;
  routineSaveMeTimer = StartSequence(SaveMeTimerDelay());
  // Without a purpose, a success reported after this failure pays nothing.
  rewardType.clear();
}

// ---- helpers

void GameManager::Music(const std::string& name, bool play) {
  // Without a Settings instance the level plays on in silence, so callers need no check of their
  // own.
  Settings* s = Settings::instance.get();
  if (!s) return;
  if (play) s->MusicPlay(name);
  else s->MusicStop(name);
}

// Invoke names its targets as text: LevelCompleted, LevelFailed, ShowSaveMe, ShowCBanner and
// CallBackReward must match the strings registered here, so change both together when renaming
// one.
BW_REFLECT(GameManager) {
  r.Field<&GameManager::instance>("instance")
      .Field<&GameManager::levels>("levels")
      .Field<&GameManager::currentMotoCycle>("currentMotoCycle")
      .Field<&GameManager::motorCycles>("motorCycles")
      .Field<&GameManager::spawnPointForMotorCycle>("spawnPointForMotorCycle")
      .Field<&GameManager::playercontroller>("playercontroller")
      .Field<&GameManager::ghostSelected>("ghostSelected")
      .Field<&GameManager::saveMeTimer>("saveMeTimer")
      .Field<&GameManager::uiInGame>("uiInGame")
      .Field<&GameManager::claim2xBtn>("claim2xBtn")
      .Field<&GameManager::nextLevelBtn>("nextLevelBtn")
      .Field<&GameManager::saveMePage>("saveMePage")
      .Field<&GameManager::loadingPage>("loadingPage")
      .Field<&GameManager::pausePage>("pausePage")
      .Field<&GameManager::settingsPage>("settingsPage")
      .Field<&GameManager::helpPage>("helpPage")
      .Field<&GameManager::levelCompletePage>("levelCompletePage")
      .Field<&GameManager::levelFailedPage>("levelFailedPage")
      .Field<&GameManager::saveMeSeconds>("saveMeSeconds")
      .Field<&GameManager::levelText>("levelText")
      .Field<&GameManager::scoreText>("scoreText")
      .Field<&GameManager::rewardText>("rewardText")
      .Field<&GameManager::levelCompleteScoreText>("levelCompleteScoreText")
      .Field<&GameManager::totalText>("totalText")
      .Field<&GameManager::inGameMusicIndex>("inGameMusicIndex")
      .Field<&GameManager::fxpre>("fxpre")
      .Field<&GameManager::bikeBody>("bikeBody")
      .Field<&GameManager::rewardType>("rewardType")
      .Field<&GameManager::rewardCoins>("rewardCoins")
      .Field<&GameManager::runClock>("runClock")
      .Field<&GameManager::levelCompleteTimeText>("levelCompleteTimeText")
      .Field<&GameManager::bestTimeText>("bestTimeText")
      .Method<&GameManager::Accelerate>("Accelerate")
      .Method<&GameManager::StopAcceleration>("StopAcceleration")
      .Method<&GameManager::StartBreak>("StartBreak")
      .Method<&GameManager::StopBrake>("StopBrake")
      .Method<&GameManager::LeftRot>("LeftRot")
      .Method<&GameManager::StopLeftRot>("StopLeftRot")
      .Method<&GameManager::RightRot>("RightRot")
      .Method<&GameManager::StopRightRot>("StopRightRot")
      .Method<&GameManager::HelpDeTween>("HelpDeTween")
      .Method<&GameManager::ShowPause>("ShowPause")
      .Method<&GameManager::Resume>("Resume")
      .Method<&GameManager::ButtonSettings>("ButtonSettings")
      .Method<&GameManager::ButtonSettingsBack>("ButtonSettingsBack")
      .Method<&GameManager::Retry>("Retry")
      .Method<&GameManager::ButtonHome>("ButtonHome")
      .Method<&GameManager::StopAllMusic>("StopAllMusic")
      .Method<&GameManager::LoadingShow>("LoadingShow")
      .Method<&GameManager::ReSpawn>("ReSpawn")
      .Method<&GameManager::LevelCompleteByTime>("LevelCompleteByTime")
      .Method<&GameManager::LoadFx>("LoadFx")
      .Method<&GameManager::RewardPlayer>("RewardPlayer")
      .Method<&GameManager::LevelCompleted>("LevelCompleted")
      .Method<&GameManager::ShowCBanner>("ShowCBanner")
      .Method<&GameManager::NextLevel>("NextLevel")
      .Method<&GameManager::ButtonClaim2x>("ButtonClaim2x")
      .Method<&GameManager::LevelFailedByTime>("LevelFailedByTime")
      .Method<&GameManager::LevelFailed>("LevelFailed")
      .Method<&GameManager::ShowSaveMeByTime>("ShowSaveMeByTime")
      .Method<&GameManager::ShowSaveMe>("ShowSaveMe")
      .Method<&GameManager::ContinueAtSaveMe>("ContinueAtSaveMe")
      .Method<&GameManager::NoAtSaveMe>("NoAtSaveMe")
      .Method<&GameManager::CallBackRewardByDelay>("CallBackRewardByDelay")
      .Method<&GameManager::CallBackReward>("CallBackReward")
      .Method<&GameManager::CallBackRewardFailed>("CallBackRewardFailed");
}
