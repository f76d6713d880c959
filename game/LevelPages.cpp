/*
 * Turns the run's page requests into changes on the scene objects that run_ refers to: a panel
 * slides or scales, an object is switched on or off, a caption is written, or a page plays its own
 * tween. Null references are skipped throughout, so a scene without some page or label still runs.
 * The only state kept here is shownScore_; the countdown's progress lives in the ring's fill
 * amount.
 */
#include "game/LevelPages.hpp"

#include <cmath>
#include <string>

#include "frontend/PageTween.hpp"
#include "game/GameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Tween.hpp"

namespace {

// Panel positions and scales (local units) and the motion that moves them.
constexpr bw::Vec3 kShown{0, 0, 0};
constexpr bw::Vec3 kPauseHidden{0, 3084, 0};
constexpr bw::Vec3 kHelpHidden{-3290, -3290, 0};
constexpr bw::Vec3 kSettingsShown{1, 1, 1};
// Only y shrinks to 0, so the panel folds flat; ScalePanel leaves it active, just as MovePanel
// does with the panels it slides away.
constexpr bw::Vec3 kSettingsHidden{1, 0, 1};
constexpr bw::TweenOptions kPanelMotion{.duration = 0.2f, .delay = 0, .ease = bw::Ease::ExpoOut, .clock = bw::TweenClock::Real};

void MovePanel(bw::Ref<bw::GameObject>& panel, bw::Vec3 to) {
  if (panel) bw::Tween::MoveLocal(*panel, to, kPanelMotion);
}

void ScalePanel(bw::Ref<bw::GameObject>& panel, bw::Vec3 to) {
  if (panel) bw::Tween::ScaleLocal(*panel, to, kPanelMotion);
}

void SetShown(bw::Ref<bw::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void Say(bw::Ref<bw::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void Tween(bw::Ref<PageTween>& page, bool on) {
  if (!page) return;
  if (on) page->TweenPage();
  else page->DeTweenPage();
}

}  // namespace

// ---- the HUD

void LevelPages::ShowHud(bool on) { SetShown(run_.uiInGame, on); }

bool LevelPages::HudShown() const { return run_.uiInGame && run_.uiInGame->activeInHierarchy(); }

void LevelPages::ShowScore(int score) {
  // A missing label returns before shownScore_ changes, so the score is still written once a label
  // exists. The start value -1 lets a first score of 0 through.
  if (!run_.scoreText || score == shownScore_) return;
  shownScore_ = score;
  run_.scoreText->SetText("Score: " + std::to_string(score));
}

void LevelPages::ShowLevel(int levelIndex) { Say(run_.levelText, "Level " + std::to_string(levelIndex + 1)); }

// ---- panels over the run

void LevelPages::ShowHelp(bool on) { MovePanel(run_.helpPage, on ? kShown : kHelpHidden); }
void LevelPages::ShowPausePanel(bool on) { MovePanel(run_.pausePage, on ? kShown : kPauseHidden); }
void LevelPages::ShowSettingsPanel(bool on) { ScalePanel(run_.settingsPage, on ? kSettingsShown : kSettingsHidden); }
void LevelPages::ShowLoadingPage() { Tween(run_.loadingPage, true); }

// ---- outcomes

void LevelPages::ShowCompletionPage(bool on) { SetShown(run_.levelCompletePage, on); }

bool LevelPages::CompletionShown() const { return run_.levelCompletePage && run_.levelCompletePage->activeSelf(); }

void LevelPages::ShowReward(int score, int rewardCoins) {
  Say(run_.levelCompleteScoreText, std::to_string(score));
  Say(run_.rewardText, std::to_string(rewardCoins));
  Say(run_.totalText, "-");
}

void LevelPages::ShowTimes(const RunClock::Result& r) {
  Say(run_.levelCompleteTimeText, RunClock::Format(r.seconds));
  Say(run_.bestTimeText, r.newBest ? "NEW BEST!" : "BEST " + RunClock::Format(r.best));
}

void LevelPages::OfferDoubleReward(bool on) {
  // The two buttons get opposite states, so showing the offer also takes away the way on until
  // this is called with false.
  SetShown(run_.nextLevelBtn, !on);
  SetShown(run_.claim2xBtn, on);
}

// Replaces the "-" that ShowReward writes, so it has to come after it: a reward of 150 then reads
// 300.
void LevelPages::ShowDoubledTotal(int rewardCoins) { Say(run_.totalText, std::to_string(2 * rewardCoins)); }

void LevelPages::ShowFailurePage(bool on) { SetShown(run_.levelFailedPage, on); }

void LevelPages::ShowSaveMePage(bool on) { Tween(run_.saveMePage, on); }

void LevelPages::FillCountdown() {
  if (run_.saveMeTimer) run_.saveMeTimer->SetFillAmount(1.f);
}

float LevelPages::CountDown(float share) {
  bw::Image* ring = run_.saveMeTimer.get();
  if (!ring) return -1;
  ring->SetFillAmount(ring->fillAmount() - share);
  const float left = ring->fillAmount();
  // The caption rounds quarters of the ring to whole seconds: 0.7 left gives 2.8 and reads 3, 0.6
  // gives 2.4 and reads 2.
  Say(run_.saveMeSeconds, std::to_string(static_cast<int>(std::lround(left * 4.f))));
  return left;
}
