#pragma once
// Keyboard and gamepad end where touches end: a held riding control holds the
// on-screen button that does the same (whose operation writes the run's
// control record), Esc taps the page's back or pause button, Enter its
// confirm button. So every input source drives the same bindings, and
// releasing a key lets go of exactly the button it pressed. A control still
// held when its button went (a scene load, a page over the HUD, the focus
// going) holds the button again from the first frame it is there to hold.
// Where no riding button is on screen (menus, pages over a level), the
// riding directions move the key focus between the buttons (UiFocus) and
// Enter clicks the focused one.
#include <array>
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
  // Holds the riding buttons of the riding controls still held that hold
  // none; once a frame (the window's input, the driver's steps).
  void HoldRiding();

  // The press bindings of the riding controls, in Control order.
  static const std::array<const char*, 4>& RidingBindings();
  void OnSceneUnload() override;

 private:
  std::string TapFirst(const std::vector<std::string>& labels);
  // True when riding control `i` holds its button (already, or now).
  bool HoldButton(int i);

  bw::Engine& engine_;
  bw::InputState input_;
  std::array<bw::Ref<bw::GameObject>, 4> held_{};
  bw::ControlMask previous_ = 0;
};
