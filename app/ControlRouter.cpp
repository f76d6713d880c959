#include "app/ControlRouter.hpp"

#include "game/GameManager.hpp"
#include "game/InputTrack.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiFocus.hpp"
#include "platform/ui/UiInput.hpp"

namespace {

// Buttons that Esc means, most specific first: close what is open (an ad
// first, as a phone's back key does), else pause.
const std::vector<std::string> kBackBindings = {
    "AdOverlay.Close", "PopUpManager.PopUpBackClick", "PopUpManager.RateBackClick", "PopUpManager.ButtonClose",
    "GameManager.ButtonSettingsBack", "GameManager.Resume", "GameManager.NoAtSaveMe", "GameManager.HelpDeTween",
    "GameManager.ShowPause", "GameManager.ButtonHome", "DailyRewards.ButtonClose", "Menu.BackClick",
    // House-ad pages over a game page close with it (above); alone, by their own X.
    "JAdsHandler.OnCloseBigAd", "JAdsHandler.OnCloseNewsAds", "JAdsHandler.HideAll",
};
// Buttons that Enter means when no button has the key focus; also where the
// focus starts on a page.
const std::vector<std::string> kConfirmBindings = {
    "GameManager.HelpDeTween", "PopUpManager.PopUpButtonClick", "PopUpManager.ButtonRatePopUp",
    "PopUpManager.ButtonClose", "GameManager.ContinueAtSaveMe", "GameManager.NextLevel",
    "GameManager.Retry(level failed)", "SignInPage.Continue", "DailyRewards.ButtonClaim(0)",
    "DailyRewards.ButtonClaim(1)", "DailyRewards.ButtonClaim(2)", "DailyRewards.ButtonClaim(3)",
    "DailyRewards.ButtonClaim(4)", "Menu.OnPlay", "Menu.OnBikeSelection", "Menu.OnGostSelection",
};
// Screen directions (y down) of the riding controls when they move the key
// focus: throttle up, brake down, the leans left and right.
constexpr bw::Vec2 kFocusDirections[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// The riding controls' bits are the record's: one conversion for every key and pad.
static_assert(bw::Bit(bw::Control::Accelerate) == InputTrack::kAccelerate &&
              bw::Bit(bw::Control::Brake) == InputTrack::kBrake &&
              bw::Bit(bw::Control::LeanBack) == InputTrack::kLeanBack &&
              bw::Bit(bw::Control::LeanForward) == InputTrack::kLeanForward);
constexpr bw::ControlMask kRidingMask = InputTrack::kAccelerate | InputTrack::kBrake | InputTrack::kLeanBack |
                                        InputTrack::kLeanForward;

GameManager* RiddenRun() {
  GameManager* run = GameManager::instance.get();
  return run && run->Riding() ? run : nullptr;
}

}  // namespace

void ControlRouter::Apply() {
  bw::ControlMask now = input_.heldMask();
  // No run to ride: the page's buttons are what the riding directions move between.
  if (const bw::ControlMask pressed = now & ~previous_ & kRidingMask; pressed && !RiddenRun()) {
    auto& focus = engine_.Service<bw::UiFocus>();
    focus.preferred = kConfirmBindings;
    for (int i = 0; i < 4; ++i)
      if (pressed & bw::Bit(static_cast<bw::Control>(i))) focus.Move(kFocusDirections[i]);
  }
  HoldRiding();
  if (input_.WasPressed(bw::Control::Pause)) TapFirst(kBackBindings);
  if (input_.WasPressed(bw::Control::Confirm)) {
    auto& focus = engine_.Service<bw::UiFocus>();
    if (!focus.visible() || !focus.Confirm().empty()) TapFirst(kConfirmBindings);
  }
  // Keys and the gamepad ride, not touches: the touch controls may fade.
  if ((now & ~previous_) || input_.WasPressed(bw::Control::Pause) || input_.WasPressed(bw::Control::Confirm))
    engine_.Service<bw::UiInput>().NoteKeysInUse();
  previous_ = now;
}

void ControlRouter::HoldRiding() {
  GameManager* run = GameManager::instance.get();
  if (!run) return;  // the record went with its scene; a new run's starts with nothing held
  run->runState.controls.HoldKeys(run->Riding() ? input_.heldMask() & kRidingMask : 0);
}

std::string ControlRouter::TapFirst(const std::vector<std::string>& labels) {
  auto& ui = engine_.Service<bw::UiInput>();
  for (auto& l : labels)
    for (bw::GameObject* o : ui.FindByBinding(l))
      if (ui.WhyNotTouchable(*o).empty()) {
        ui.Tap(*o);
        return l;
      }
  return "";
}
