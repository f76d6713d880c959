/*
 * Feeds SDL events into an InputState. HandleEvent converts an event's codes and coordinates,
 * using the sizes from SetViewSize, and calls the matching setter on the state. Open starts the
 * controllers and the accelerometer; keys, mouse and fingers work without it. One controller is
 * held at a time, and padId_ ties events to it until ClosePad lets go of what it pressed. The
 * state is held by reference and the destructor may still write to it, so it must outlive this
 * object.
 */
#include "platform/input/SdlInput.hpp"

#include <SDL.h>

namespace bw {
namespace {

// SDL's letters, digits 1 to 9 and F1 to F12 are unbroken runs in the same order as in Key, so an
// offset maps them: SDL_SCANCODE_C is 2 past A and gives Key::A + 2, which is Key::C.
Key FromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL puts 0 after 9 while Key puts Num0 before Num1, so 0 can't join the digit range.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // Android's back button
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::Ctrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return Key::Alt;
    default: return Key::Unknown;
  }
}

// Returns false for a button without a PadButton and leaves out unset, so check the result before
// using it.
bool FromPadButton(uint8_t b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
    default: return false;
  }
}

bool FromPadAxis(uint8_t a, PadAxis& out) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
    default: return false;
  }
}

}  // namespace

SdlInput::SdlInput(InputState& state) : state_(state) {}

// The pad and the sensor are closed while their subsystems still run. The subsystems are quit only
// if Open started them, which keeps SDL's reference count balanced.
SdlInput::~SdlInput() {
  ClosePad();
  if (accel_) SDL_SensorClose(accel_);
  if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInput::Open() {
  if (opened_) return;
  opened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
  if (!opened_) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accel_ = SDL_SensorOpen(i);
    // The first accelerometer that opens wins; if one fails to open, the search goes on.
    if (accel_) {
      state_.SetHasAccelerometer(true);
      break;
    }
  }
  // Controllers already plugged in also arrive as CONTROLLERDEVICEADDED.
}

// Sizes below 1 become 1, since HandleEvent divides by the window size and a zero would turn
// positions into infinity or NaN.
void SdlInput::SetViewSize(int windowW, int windowH, int pixelW, int pixelH) {
  windowW_ = static_cast<float>(windowW > 0 ? windowW : 1);
  windowH_ = static_cast<float>(windowH > 0 ? windowH : 1);
  pixelW_ = static_cast<float>(pixelW > 0 ? pixelW : 1);
  pixelH_ = static_cast<float>(pixelH > 0 ? pixelH : 1);
}

void SdlInput::OpenPad(int deviceIndex) {
  if (pad_ || !SDL_IsGameController(deviceIndex)) return;
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (!pad_) return;
  // Button, axis and removal events carry this instance id, not the device index passed in here.
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  state_.SetPadConnected(true);
}

void SdlInput::ClosePad() {
  if (!pad_) return;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  // A pad that is gone sends no more release events, so its buttons and axes are let go here;
  // otherwise a control it held would stay held.
  for (int b = 0; b < kPadButtonCount; ++b) state_.SetPadButton(static_cast<PadButton>(b), false);
  for (int a = 0; a < kPadAxisCount; ++a) state_.SetPadAxis(static_cast<PadAxis>(a), 0.f);
  state_.SetPadConnected(false);
}

// True means the event type is handled here, even when the event itself is filtered out, such as a
// key repeat or another pad's button.
bool SdlInput::HandleEvent(const SDL_Event& e) {
  // Window units to drawable pixels: 1600 pixels over 800 units gives mx 2, so a mouse at x 100
  // lands on 200. Fingers arrive as 0..1 and are scaled by the pixel size directly: 0.25 gives
  // 400.
  const float mx = pixelW_ / windowW_, my = pixelH_ / windowH_;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return true;
      state_.SetKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches already arrive as fingers; SDL's copies of them are skipped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        state_.TouchDown(InputState::kMouseTouchId, {e.button.x * mx, e.button.y * my});
      else
        state_.TouchUp(InputState::kMouseTouchId, {e.button.x * mx, e.button.y * my});
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      state_.TouchMove(InputState::kMouseTouchId, {e.motion.x * mx, e.motion.y * my});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // Finger ids are only unique per touch device; fold the device in.
      int64_t id = (static_cast<int64_t>(e.tfinger.touchId) << 32) ^ e.tfinger.fingerId;
      // The mouse owns -1, so a finger that folds to it is moved to 0.
      if (id == InputState::kMouseTouchId) id = 0;
      Vec2 p{e.tfinger.x * pixelW_, e.tfinger.y * pixelH_};
      if (e.type == SDL_FINGERDOWN)
        state_.TouchDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        state_.TouchMove(id, p);
      else
        state_.TouchUp(id, p);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index; in the removal event below it is an instance id.
      OpenPad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (e.cdevice.which == padId_) ClosePad();
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      if (e.cbutton.which == padId_ && FromPadButton(e.cbutton.button, b))
        state_.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a;
      // Sticks span -32768..32767 and triggers 0..32767, so a half-pushed stick at 16384 becomes
      // about 0.5.
      if (e.caxis.which == padId_ && FromPadAxis(e.caxis.axis, a))
        state_.SetPadAxis(a, e.caxis.value / 32767.f);
      return true;
    }
    case SDL_DISPLAYEVENT:
      if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION) {
        switch (e.display.data1) {
          case SDL_ORIENTATION_LANDSCAPE_FLIPPED: state_.SetOrientation(ScreenOrientation::LandscapeFlipped); break;
          case SDL_ORIENTATION_PORTRAIT: state_.SetOrientation(ScreenOrientation::Portrait); break;
          case SDL_ORIENTATION_PORTRAIT_FLIPPED: state_.SetOrientation(ScreenOrientation::PortraitFlipped); break;
          case SDL_ORIENTATION_LANDSCAPE: state_.SetOrientation(ScreenOrientation::Landscape); break;
          default: break;
        }
      }
      return true;
    case SDL_SENSORUPDATE:
      if (accel_ && e.sensor.which == SDL_SensorGetInstanceID(accel_)) {
        // SDL reports metres per second squared; a reading of 9.80665 becomes 1.
        const Vec3 g = Vec3{e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]} / SDL_STANDARD_GRAVITY;
        state_.SetAccelerometer(g);
        // Game code reads the device's tilt from the process's input.
        if (&state_ != &InputState::Main()) InputState::Main().SetAccelerometer(g);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace bw
