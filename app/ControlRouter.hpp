#pragma once
// Keyboard and gamepad: the riding controls held write the run's control
// record directly (RideControls::HoldKeys) while the run takes riding input
// (GameManager::Riding), as a finger on the riding buttons writes it; a key
// and a finger on the same control are one press. A control still held when
// the run stopped taking input (a page over the HUD, the focus going, a
// scene load) is let go and holds again from the first frame the run rides
// again. Where no run is ridden (menus, pages over a level), the riding
// directions move the key focus between the buttons (UiFocus) and Enter
// clicks the focused one; Esc taps the page's back or pause button, Enter
// its confirm button.
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/input/InputState.hpp"

class ControlRouter : public bw::EngineService {
 public:
  explicit ControlRouter(bw::Engine& e) : engine_(e) {}

  bw::InputState& input() { return input_; }
  // Applies what changed in the held controls since the last call, then HoldRiding.
  void Apply();
  // Writes the riding controls held into the ridden run's record, or lets
  // them go there when the run takes no input; once a frame (the window's
  // input, the driver's steps).
  void HoldRiding();

 private:
  std::string TapFirst(const std::vector<std::string>& labels);

  bw::Engine& engine_;
  bw::InputState input_;
  bw::ControlMask previous_ = 0;
};
