#pragma once
// The Android toast, as a small static class: a short message over the game
// near the bottom of the screen.
#include <string>

class AndroidToast {
 public:
  static constexpr int LENGTH_SHORT = 0;
  static constexpr int LENGTH_LONG = 1;

  static void ShowToastNotification(const std::string& text);
  // `duration`: LENGTH_SHORT or LENGTH_LONG (anything else shows short).
  static void ShowToastNotification(const std::string& text, int duration);
};
