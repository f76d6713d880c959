#pragma once
// Turns SDL events into an InputState: fingers and the left mouse button as
// touches, keys by position, the first game controller, the accelerometer.
#include <cstdint>

#include "platform/input/InputState.hpp"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace bw {

class SdlInput {
 public:
  explicit SdlInput(InputState& state);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Starts SDL's controller and sensor subsystems and opens the accelerometer
  // if the device has one. Safe to call without a window.
  void Open();

  // Window size in SDL's coordinates and the drawable's size in pixels, so
  // fingers (0..1) and the mouse (window units) end in drawable pixels.
  void SetViewSize(int windowW, int windowH, int pixelW, int pixelH);

  // Returns true when the event was input and has been applied.
  bool HandleEvent(const SDL_Event& e);

  InputState& state() { return state_; }

 private:
  void OpenPad(int deviceIndex);
  void ClosePad();

  InputState& state_;
  _SDL_GameController* pad_ = nullptr;
  int32_t padId_ = -1;
  _SDL_Sensor* accel_ = nullptr;
  float windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
  bool opened_ = false;
};

}  // namespace bw
