#pragma once
// Keyboard keys by position (a US layout names them), gamepad buttons and axes.
// Our own codes, so game code and the automation driver never see SDL's.
#include <cstdint>
#include <string_view>

namespace bw {

enum class Key : uint8_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  Escape, Enter, Space, Backspace, Tab, Shift, Ctrl, Alt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "a", "left", "escape" (also "esc"), "enter" (also "return"), "space", "f11"...
// Case does not matter. Unknown names give Key::Unknown.
Key KeyFromName(std::string_view name);
// Lower-case name as accepted by KeyFromName; "unknown" for Key::Unknown.
std::string_view KeyName(Key key);

enum class PadButton : uint8_t {
  South, East, West, North,  // A, B, X, Y on the common layout
  Back, Start, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);

enum class PadAxis : uint8_t {
  LeftX, LeftY,  // -1..1, y positive down
  LeftTrigger, RightTrigger,  // 0..1
  Count
};
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

}  // namespace bw
