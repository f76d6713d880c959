// Held controls from keys, the gamepad and touches.
#include <gtest/gtest.h>

#include "platform/input/InputState.hpp"

namespace bw {
namespace {

TEST(InputState, DefaultKeysMapToTheRidingControls) {
  struct Case {
    const char* key;
    Control control;
  };
  const Case cases[] = {
      {"up", Control::Accelerate}, {"w", Control::Accelerate},  {"down", Control::Brake},
      {"s", Control::Brake},       {"left", Control::LeanBack}, {"a", Control::LeanBack},
      {"right", Control::LeanForward}, {"d", Control::LeanForward}, {"escape", Control::Pause},
      {"esc", Control::Pause},     {"Enter", Control::Confirm}, {"return", Control::Confirm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    InputState in;
    Key k = KeyFromName(c.key);
    ASSERT_NE(k, Key::Unknown);
    in.SetKey(k, true);
    EXPECT_EQ(in.heldMask(), Bit(c.control));
    EXPECT_TRUE(in.WasPressed(c.control));
    in.SetKey(k, false);
    EXPECT_EQ(in.heldMask(), 0);
  }
  EXPECT_EQ(KeyFromName("nosuchkey"), Key::Unknown);
  EXPECT_EQ(KeyFromName(KeyName(Key::F11)), Key::F11);
}

TEST(InputState, ReleasingAKeyReleasesExactlyWhatItPressed) {
  InputState in;
  // Two keys on one control: it stays held until both let go.
  in.SetKey(Key::Left, true);
  in.SetKey(Key::A, true);
  in.SetKey(Key::W, true);
  in.SetKey(Key::Left, false);
  EXPECT_TRUE(in.IsHeld(Control::LeanBack));
  EXPECT_TRUE(in.IsHeld(Control::Accelerate));
  in.SetKey(Key::A, false);
  EXPECT_FALSE(in.IsHeld(Control::LeanBack));
  EXPECT_TRUE(in.IsHeld(Control::Accelerate));

  // Rebinding while held: the release takes back the old control, not the new.
  in.SetKey(Key::Space, true);  // bound to nothing yet
  in.BindKey(Key::Space, Bit(Control::Brake));
  in.SetKey(Key::Space, false);
  EXPECT_FALSE(in.IsHeld(Control::Brake));
  in.SetKey(Key::Up, true);
  in.BindKey(Key::Up, Bit(Control::Brake));
  in.SetKey(Key::Up, false);
  EXPECT_TRUE(in.IsHeld(Control::Accelerate));  // W still holds it
  EXPECT_FALSE(in.IsHeld(Control::Brake));
  in.SetKey(Key::W, false);
  EXPECT_EQ(in.heldMask(), 0);

  // A repeated down adds nothing; one up releases.
  in.SetKey(Key::D, true);
  in.SetKey(Key::D, true);
  in.SetKey(Key::D, false);
  EXPECT_EQ(in.heldMask(), 0);
  // An up without a down releases nothing someone else holds.
  in.SetKey(Key::S, true);
  in.SetKey(Key::Down, false);
  EXPECT_TRUE(in.IsHeld(Control::Brake));
}

TEST(InputState, KeyboardAndPadHoldTogether) {
  InputState in;
  in.SetKey(Key::W, true);
  in.SetPadAxis(PadAxis::RightTrigger, 0.9f);
  in.SetKey(Key::W, false);
  EXPECT_TRUE(in.IsHeld(Control::Accelerate)) << "the trigger still holds it";
  // Hysteresis: dropping below the press point but above release keeps it.
  in.SetPadAxis(PadAxis::RightTrigger, 0.4f);
  EXPECT_TRUE(in.IsHeld(Control::Accelerate));
  in.SetPadAxis(PadAxis::RightTrigger, 0.2f);
  EXPECT_FALSE(in.IsHeld(Control::Accelerate));

  // Stick halves are separate sources.
  in.SetPadAxis(PadAxis::LeftX, -0.8f);
  EXPECT_EQ(in.heldMask(), Bit(Control::LeanBack));
  in.SetPadAxis(PadAxis::LeftX, 0.8f);
  EXPECT_EQ(in.heldMask(), Bit(Control::LeanForward));
  in.SetPadButton(PadButton::DpadRight, true);
  in.SetPadAxis(PadAxis::LeftX, 0.f);
  EXPECT_EQ(in.heldMask(), Bit(Control::LeanForward));
  in.SetPadButton(PadButton::DpadRight, false);
  EXPECT_EQ(in.heldMask(), 0);
}

TEST(InputState, FocusLossReleasesEverythingAndCancelsTouches) {
  InputState in;
  in.SetKey(Key::W, true);
  in.SetPadButton(PadButton::DpadLeft, true);
  in.SetPadAxis(PadAxis::LeftTrigger, 1.f);
  in.TouchDown(7, {10, 10});
  in.ReleaseAll();
  EXPECT_EQ(in.heldMask(), 0);
  EXPECT_FALSE(in.IsKeyDown(Key::W));
  ASSERT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
  in.BeginFrame();
  EXPECT_TRUE(in.touches().empty());
  // Held again after focus returns: a new press counts.
  in.SetKey(Key::W, true);
  EXPECT_TRUE(in.WasPressed(Control::Accelerate));
}

TEST(InputState, TouchesGoThroughTheirPhases) {
  InputState in;
  in.TouchDown(1, {100, 200});
  in.TouchDown(InputState::kMouseTouchId, {5, 5});
  ASSERT_EQ(in.touches().size(), 2u);
  EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Began);
  in.BeginFrame();
  EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Stationary);
  in.TouchMove(1, {110, 190});
  EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(in.FindTouch(1)->delta, (Vec2{10, -10}));
  in.TouchUp(InputState::kMouseTouchId, {5, 5});
  in.BeginFrame();
  EXPECT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.FindTouch(InputState::kMouseTouchId), nullptr);

  // A tap inside one frame still shows that it began.
  in.TouchDown(2, {1, 1});
  in.TouchUp(2, {1, 1});
  const Touch* tap = nullptr;
  for (const Touch& t : in.touches())
    if (t.id == 2) tap = &t;
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->phase, TouchPhase::Ended);
  EXPECT_TRUE(tap->beganThisFrame);

  // More fingers than the limit are ignored, not stored.
  in.BeginFrame();
  for (int i = 0; i < InputState::kMaxTouches + 3; ++i) in.TouchDown(100 + i, {0, 0});
  EXPECT_EQ(static_cast<int>(in.touches().size()), InputState::kMaxTouches);
}

}  // namespace
}  // namespace bw
