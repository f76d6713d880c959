/*
 * Translates between Key codes and text names through one table indexed by the Key value.
 * KeyFromName scans the table and then a few aliases; KeyName indexes it directly, so it gives the
 * table's spelling and not an alias.
 */
#include "platform/input/Keys.hpp"

#include <array>
#include <cctype>

namespace bw {
namespace {

// Same order as Key, so a new key needs its name at the same index: "left" is entry 37, as
// Key::Left is 37.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "unknown", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "left", "right", "up", "down", "escape", "enter", "space", "backspace", "tab",
    "shift", "ctrl", "alt", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11",
    "f12"};

// Only a is folded, so b must already be lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  for (int i = 1; i < kKeyCount; ++i)
    if (EqualsNoCase(name, kNames[i])) return static_cast<Key>(i);
  if (EqualsNoCase(name, "esc")) return Key::Escape;
  if (EqualsNoCase(name, "return")) return Key::Enter;
  if (EqualsNoCase(name, "leftarrow")) return Key::Left;
  if (EqualsNoCase(name, "rightarrow")) return Key::Right;
  if (EqualsNoCase(name, "uparrow")) return Key::Up;
  if (EqualsNoCase(name, "downarrow")) return Key::Down;
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[i] : kNames[0];
}

}  // namespace bw
