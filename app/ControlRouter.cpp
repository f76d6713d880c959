#include "app/ControlRouter.hpp"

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

}  // namespace

const std::array<const char*, 4>& ControlRouter::RidingBindings() {
  static const std::array<const char*, 4> b = {"GameManager.Accelerate", "GameManager.StartBreak",
                                               "GameManager.LeftRot", "GameManager.RightRot"};
  return b;
}

void ControlRouter::Apply() {
  bw::ControlMask now = input_.heldMask();
  for (int i = 0; i < 4; ++i) {
    bw::ControlMask bit = bw::Bit(static_cast<bw::Control>(i));
    bool was = previous_ & bit, is = now & bit;
    if (is && !was) {
      // No riding button to hold: the page's buttons are what the keys move between.
      if (!HoldButton(i)) {
        auto& focus = engine_.Service<bw::UiFocus>();
        focus.preferred = kConfirmBindings;
        focus.Move(kFocusDirections[i]);
      }
    } else if (!is && was) {
      if (bw::GameObject* o = held_[i].get()) engine_.Service<bw::UiInput>().Release(*o);
      held_[i].reset();
    }
  }
  HoldRiding();
  if (input_.WasPressed(bw::Control::Pause)) TapFirst(kBackBindings);
  if (input_.WasPressed(bw::Control::Confirm)) {
    auto& focus = engine_.Service<bw::UiFocus>();
    if (!focus.visible() || !focus.Confirm().empty()) TapFirst(kConfirmBindings);
  }
  // The buttons they pressed count as keys, not touches: the touch controls may fade.
  if ((now & ~previous_) || input_.WasPressed(bw::Control::Pause) || input_.WasPressed(bw::Control::Confirm))
    engine_.Service<bw::UiInput>().NoteKeysInUse();
  previous_ = now;
}

void ControlRouter::HoldRiding() {
  const bw::ControlMask now = input_.heldMask();
  for (int i = 0; i < 4; ++i)
    if (now & bw::Bit(static_cast<bw::Control>(i))) HoldButton(i);
}

bool ControlRouter::HoldButton(int i) {
  // The button may have let go without the key (covered by a page, the focus gone).
  if (bw::GameObject* o = held_[i].get())
    if (auto* b = o->GetComponent<bw::Button>(); b && b->pressed()) return true;
  held_[i].reset();
  auto& ui = engine_.Service<bw::UiInput>();
  for (bw::GameObject* o : ui.FindByBinding(RidingBindings()[i]))
    if (o->activeInHierarchy() && ui.Press(*o).empty()) {
      held_[i] = o;
      return true;
    }
  return false;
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

void ControlRouter::OnSceneUnload() {
  // The buttons go with the scene; keys still down stay down but hold nothing.
  for (auto& h : held_) h.reset();
}
