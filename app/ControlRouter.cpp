#include "app/ControlRouter.hpp"

#include "platform/ui/UiInput.hpp"

namespace {

// Buttons that Esc means, most specific first: close what is open, else pause.
const std::vector<std::string> kBackBindings = {
    "PopUpManager.PopUpBackClick", "PopUpManager.RateBackClick", "GameManager.ButtonSettingsBack",
    "GameManager.Resume",          "GameManager.NoAtSaveMe",     "GameManager.ShowPause",
    "Menu.OnBack",
};
// Buttons that Enter means.
const std::vector<std::string> kConfirmBindings = {
    "GameManager.HelpDeTween",        "PopUpManager.PopUpButtonClick", "GameManager.ContinueAtSaveMe",
    "GameManager.NextLevel",          "GameManager.Retry(level failed)", "Menu.OnPlay",
};

}  // namespace

const std::array<const char*, 4>& ControlRouter::RidingBindings() {
  static const std::array<const char*, 4> b = {"GameManager.Accelerate", "GameManager.StartBreak",
                                               "GameManager.LeftRot", "GameManager.RightRot"};
  return b;
}

void ControlRouter::Apply() {
  auto& ui = engine_.Service<bw::UiInput>();
  bw::ControlMask now = input_.heldMask();
  for (int i = 0; i < 4; ++i) {
    bw::ControlMask bit = bw::Bit(static_cast<bw::Control>(i));
    bool was = previous_ & bit, is = now & bit;
    if (is && !was) {
      for (bw::GameObject* o : ui.FindByBinding(RidingBindings()[i]))
        if (o->activeInHierarchy() && ui.Press(*o).empty()) {
          held_[i] = o;
          break;
        }
    } else if (!is && was) {
      if (bw::GameObject* o = held_[i].get()) ui.Release(*o);
      held_[i].reset();
    }
  }
  if (input_.WasPressed(bw::Control::Pause)) TapFirst(kBackBindings);
  if (input_.WasPressed(bw::Control::Confirm)) TapFirst(kConfirmBindings);
  previous_ = now;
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
