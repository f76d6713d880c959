#pragma once
// The level run's pages: how each of them comes and goes and what its
// lines say. GameManager decides when (the run's rules); this class does the
// showing and hiding, on the page references GameManager holds under the
// names the scene builder and the driver use.
//
// Time: the help, pause and settings panels move in real time, so a paused
// game still slides them; the save-me and loading pages use their own tweens.
#include "game/RunClock.hpp"

class GameManager;

class LevelPages {
 public:
  explicit LevelPages(GameManager& run) : run_(run) {}

  // ---- the HUD
  void ShowHud(bool on);
  bool HudShown() const;
  // "Score: N"; the caption is rebuilt only when the score moves, so a
  // steady frame allocates nothing.
  void ShowScore(int score);
  void ShowLevel(int levelIndex);  // "Level " + index + 1

  // ---- panels over the run
  void ShowHelp(bool on);
  void ShowPausePanel(bool on);
  void ShowSettingsPanel(bool on);
  void ShowLoadingPage();

  // ---- outcomes
  void ShowCompletionPage(bool on);
  bool CompletionShown() const;
  // The completion page's score, reward and (not yet doubled) total.
  void ShowReward(int score, int rewardCoins);
  void ShowTimes(const RunClock::Result& r);
  // The double-reward offer in place of the way on, or the way on.
  void OfferDoubleReward(bool on);
  void ShowDoubledTotal(int rewardCoins);
  void ShowFailurePage(bool on);
  void ShowSaveMePage(bool on);
  // The save-me countdown: full, then a share less per tick (the ring and
  // its seconds, 4 down to 0). CountDown returns the share left; a page
  // without its ring counts nothing and returns -1.
  void FillCountdown();
  float CountDown(float share);

 private:
  GameManager& run_;
  int shownScore_ = -1;  // the score the caption shows
};
