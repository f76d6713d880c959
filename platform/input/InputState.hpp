#pragma once
// What the player holds right now: touches, keys, the gamepad and the
// accelerometer, and the riding controls they map to.
//
// Every source (a key, a pad button, one direction of a pad axis) remembers the
// controls it pressed; letting go of it releases exactly those, even if the
// bindings changed in between or another source holds the same control.
// A control is held while any source holds it. Fed by SdlInput in the window,
// or directly by tests and the automation driver.
#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/input/Keys.hpp"

namespace bw {

enum class Control : uint8_t {
  Accelerate,
  Brake,
  LeanBack,
  LeanForward,
  Pause,    // Esc: pause while riding, back in menus
  Confirm,  // Enter
  Count
};
inline constexpr int kControlCount = static_cast<int>(Control::Count);
using ControlMask = uint8_t;
constexpr ControlMask Bit(Control c) { return static_cast<ControlMask>(1u << static_cast<int>(c)); }

enum class ScreenOrientation : uint8_t { Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int64_t id = 0;
  Vec2 position;  // pixels of the drawable, origin top-left, y down
  Vec2 delta;     // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
  bool beganThisFrame = false;  // true even when it also ended in this frame
};

class InputState {
 public:
  static constexpr int64_t kMouseTouchId = -1;
  static constexpr int kMaxTouches = 10;
  // A pad axis presses its controls beyond this and lets go below kAxisRelease.
  static constexpr float kAxisPress = 0.5f;
  static constexpr float kAxisRelease = 0.35f;

  // Starts with the default bindings (see ResetBindings).
  InputState();
  // The process's input: the window feeds it, game code reads it.
  static InputState& Main();

  // Call once per frame before feeding events: drops ended touches, makes the
  // others stationary and clears this frame's presses.
  void BeginFrame();
  // Focus lost: every key, pad button and axis lets go, touches are cancelled.
  void ReleaseAll();

  // ---- riding and menu controls
  bool IsHeld(Control c) const { return holdCount_[static_cast<int>(c)] > 0; }
  // Went from not held to held during this frame.
  bool WasPressed(Control c) const { return (pressedEdge_ & Bit(c)) != 0; }
  ControlMask heldMask() const;

  // ---- keyboard
  void SetKey(Key key, bool down);
  bool IsKeyDown(Key key) const { return keysDown_.test(static_cast<size_t>(key)); }
  bool WasKeyPressed(Key key) const { return keysPressed_.test(static_cast<size_t>(key)); }

  // ---- touches (the mouse is the touch kMouseTouchId)
  void TouchDown(int64_t id, Vec2 position);
  void TouchMove(int64_t id, Vec2 position);
  void TouchUp(int64_t id, Vec2 position, bool canceled = false);
  std::span<const Touch> touches() const { return touches_; }
  const Touch* FindTouch(int64_t id) const;

  // ---- gamepad
  void SetPadButton(PadButton b, bool down);
  // Sticks -1..1, triggers 0..1.
  void SetPadAxis(PadAxis a, float value);
  bool IsPadButtonDown(PadButton b) const { return padDown_.test(static_cast<size_t>(b)); }
  float padAxis(PadAxis a) const { return padAxis_[static_cast<int>(a)]; }
  void SetPadConnected(bool on) { padConnected_ = on; }
  bool padConnected() const { return padConnected_; }

  // ---- accelerometer, in units of standard gravity; device axes: x right,
  // y up, z out of the screen (a phone lying flat reads about (0, 0, -1)).
  void SetAccelerometer(Vec3 g);
  void SetHasAccelerometer(bool on) { hasAccelerometer_ = on; }
  bool hasAccelerometer() const { return hasAccelerometer_; }
  Vec3 accelerometer() const { return accelerometer_; }

  // ---- screen orientation (desktop windows are landscape)
  void SetOrientation(ScreenOrientation o) { orientation_ = o; }
  ScreenOrientation orientation() const { return orientation_; }

  // ---- bindings. Default: Up/W accelerate, Down/S brake, Left/A lean back,
  // Right/D lean forward, Escape pause, Enter confirm; pad: right trigger or
  // stick up accelerate, left trigger or stick down brake, stick left/right
  // and the d-pad lean, South confirm, East and Start pause.
  void ResetBindings();
  void BindKey(Key key, ControlMask controls) { keyBinding_[static_cast<int>(key)] = controls; }
  ControlMask KeyBinding(Key key) const { return keyBinding_[static_cast<int>(key)]; }
  void BindPadButton(PadButton b, ControlMask controls) { padBinding_[static_cast<int>(b)] = controls; }
  // Direction 0 = negative half of a stick (or the trigger), 1 = positive half.
  void BindPadAxis(PadAxis a, int direction, ControlMask controls);

 private:
  // One source holds a set of controls until it lets go.
  struct Source {
    ControlMask holding = 0;
  };
  void Press(Source& s, ControlMask controls);
  void Release(Source& s);
  Touch* FindTouchMutable(int64_t id);
  static int AxisSource(PadAxis a, int direction) { return static_cast<int>(a) * 2 + direction; }

  std::array<uint8_t, kControlCount> holdCount_{};
  ControlMask pressedEdge_ = 0;

  std::bitset<kKeyCount> keysDown_, keysPressed_;
  std::array<ControlMask, kKeyCount> keyBinding_{};
  std::array<Source, kKeyCount> keySource_{};

  std::bitset<kPadButtonCount> padDown_;
  std::array<ControlMask, kPadButtonCount> padBinding_{};
  std::array<Source, kPadButtonCount> padSource_{};
  std::array<float, kPadAxisCount> padAxis_{};
  std::array<ControlMask, kPadAxisCount * 2> axisBinding_{};
  std::array<Source, kPadAxisCount * 2> axisSource_{};
  bool padConnected_ = false;

  std::vector<Touch> touches_;

  ScreenOrientation orientation_ = ScreenOrientation::Landscape;
  Vec3 accelerometer_{0, 0, -1};
  bool hasAccelerometer_ = false;
};

}  // namespace bw
