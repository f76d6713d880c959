/*
 * Turns key, pad and touch events into held controls, one-frame press edges and a list of touches.
 * Each key, button or axis half remembers the controls it pressed, and holdCount_ adds them up per
 * control, so a control stays held until its last source lets go. BeginFrame belongs before the
 * frame's events, because it wipes the edges and finished touches left by the frame before.
 */
#include "platform/input/InputState.hpp"

#include <algorithm>

namespace bw {

InputState::InputState() {
  // TouchDown keeps the list within this size, so adding a touch never reallocates it.
  touches_.reserve(kMaxTouches);
  ResetBindings();
}

InputState& InputState::Main() {
  static InputState state;
  return state;
}

void InputState::ResetBindings() {
  keyBinding_.fill(0);
  padBinding_.fill(0);
  axisBinding_.fill(0);
  BindKey(Key::Up, Bit(Control::Accelerate));
  BindKey(Key::W, Bit(Control::Accelerate));
  BindKey(Key::Down, Bit(Control::Brake));
  BindKey(Key::S, Bit(Control::Brake));
  BindKey(Key::Left, Bit(Control::LeanBack));
  BindKey(Key::A, Bit(Control::LeanBack));
  BindKey(Key::Right, Bit(Control::LeanForward));
  BindKey(Key::D, Bit(Control::LeanForward));
  BindKey(Key::Escape, Bit(Control::Pause));
  BindKey(Key::Enter, Bit(Control::Confirm));

  BindPadButton(PadButton::South, Bit(Control::Confirm));
  BindPadButton(PadButton::East, Bit(Control::Pause));
  BindPadButton(PadButton::Start, Bit(Control::Pause));
  BindPadButton(PadButton::DpadUp, Bit(Control::Accelerate));
  BindPadButton(PadButton::DpadDown, Bit(Control::Brake));
  BindPadButton(PadButton::DpadLeft, Bit(Control::LeanBack));
  BindPadButton(PadButton::DpadRight, Bit(Control::LeanForward));
  BindPadAxis(PadAxis::RightTrigger, 1, Bit(Control::Accelerate));
  BindPadAxis(PadAxis::LeftTrigger, 1, Bit(Control::Brake));
  BindPadAxis(PadAxis::LeftX, 0, Bit(Control::LeanBack));
  BindPadAxis(PadAxis::LeftX, 1, Bit(Control::LeanForward));
  BindPadAxis(PadAxis::LeftY, 0, Bit(Control::Accelerate));  // stick up
  BindPadAxis(PadAxis::LeftY, 1, Bit(Control::Brake));
}

// Direction 0 is the negative half; any other value, -1 included, selects the positive one.
void InputState::BindPadAxis(PadAxis a, int direction, ControlMask controls) {
  axisBinding_[AxisSource(a, direction != 0 ? 1 : 0)] = controls;
}

void InputState::BeginFrame() {
  pressedEdge_ = 0;
  keysPressed_.reset();
  // Finished touches go here rather than in TouchUp, so they stay readable for the rest of the
  // frame they ended in.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
    t.beganThisFrame = false;
  }
}

// Goes through the setters so that the hold counts come down with the sources. Press edges already
// set this frame remain, and canceled touches leave the list at the next BeginFrame.
void InputState::ReleaseAll() {
  for (int k = 0; k < kKeyCount; ++k) SetKey(static_cast<Key>(k), false);
  for (int b = 0; b < kPadButtonCount; ++b) SetPadButton(static_cast<PadButton>(b), false);
  for (int a = 0; a < kPadAxisCount; ++a) SetPadAxis(static_cast<PadAxis>(a), 0.f);
  for (Touch& t : touches_)
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
}

ControlMask InputState::heldMask() const {
  ControlMask m = 0;
  for (int c = 0; c < kControlCount; ++c)
    if (holdCount_[c] > 0) m |= static_cast<ControlMask>(1u << c);
  return m;
}

void InputState::Press(Source& s, ControlMask controls) {
  if (s.holding) return;  // already down: a repeated press adds nothing
  s.holding = controls;
  for (int c = 0; c < kControlCount; ++c) {
    if (!(controls & (1u << c))) continue;
    // Only the step from 0 to 1 makes an edge: with Up and W both on Accelerate, the second key
    // raises the count to 2 silently, and releasing either leaves it held at 1.
    if (holdCount_[c]++ == 0) pressedEdge_ |= static_cast<ControlMask>(1u << c);
  }
}

// Uses the mask stored at the press, not the current binding, so rebinding a key while it is down
// cannot leave a count stuck.
void InputState::Release(Source& s) {
  for (int c = 0; c < kControlCount; ++c)
    if ((s.holding & (1u << c)) && holdCount_[c] > 0) --holdCount_[c];
  s.holding = 0;
}

void InputState::SetKey(Key key, bool down) {
  auto i = static_cast<size_t>(key);
  // An event that repeats the current state stops here, so key repeat does not mark the key as
  // pressed again.
  if (key == Key::Unknown || i >= keysDown_.size() || keysDown_.test(i) == down) return;
  keysDown_.set(i, down);
  if (down) {
    keysPressed_.set(i);
    Press(keySource_[i], keyBinding_[i]);
  } else {
    Release(keySource_[i]);
  }
}

void InputState::SetPadButton(PadButton b, bool down) {
  auto i = static_cast<size_t>(b);
  if (i >= padDown_.size() || padDown_.test(i) == down) return;
  padDown_.set(i, down);
  if (down)
    Press(padSource_[i], padBinding_[i]);
  else
    Release(padSource_[i]);
}

void InputState::SetPadAxis(PadAxis a, float value) {
  int i = static_cast<int>(a);
  if (i < 0 || i >= kPadAxisCount) return;
  value = std::clamp(value, -1.f, 1.f);
  padAxis_[i] = value;
  // Triggers only have a positive half.
  for (int dir = 0; dir < 2; ++dir) {
    // Each half sees its own side as positive: at 0.8, direction 0 gets -0.8 and direction 1 gets
    // 0.8, so one call can release one half and press the other.
    float amount = dir == 0 ? -value : value;
    Source& s = axisSource_[AxisSource(a, dir)];
    if (!s.holding && amount >= kAxisPress)
      Press(s, axisBinding_[AxisSource(a, dir)]);
    else if (s.holding && amount < kAxisRelease)
      Release(s);
  }
}

Touch* InputState::FindTouchMutable(int64_t id) {
  // Finished touches are skipped, so an id reused within the same frame starts a new entry.
  for (Touch& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

const Touch* InputState::FindTouch(int64_t id) const {
  return const_cast<InputState*>(this)->FindTouchMutable(id);
}

void InputState::TouchDown(int64_t id, Vec2 position) {
  if (FindTouchMutable(id)) {  // a missed up: treat as a move
    TouchMove(id, position);
    return;
  }
  // A touch beyond the cap is dropped whole: its later moves and its up find no entry and return.
  if (static_cast<int>(touches_.size()) >= kMaxTouches) return;
  touches_.push_back({id, position, {}, TouchPhase::Began, true});
}

void InputState::TouchMove(int64_t id, Vec2 position) {
  Touch* t = FindTouchMutable(id);
  if (!t) return;
  // Deltas add up over the frame: moves from 10 to 14 and then 17 give 7.
  t->delta = t->delta + (position - t->position);
  t->position = position;
  // A new touch stays Began for its whole first frame even if it moves.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::TouchUp(int64_t id, Vec2 position, bool canceled) {
  Touch* t = FindTouchMutable(id);
  if (!t) return;
  t->delta = t->delta + (position - t->position);
  t->position = position;
  // This replaces even Began, but beganThisFrame stays set, so a tap that starts and ends within
  // one frame can still be recognised.
  t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void InputState::SetAccelerometer(Vec3 g) {
  accelerometer_ = g;
  hasAccelerometer_ = true;
}

}  // namespace bw
