#pragma once
// The app an opened address leads to. On a phone opening an address leaves
// the game (it loses focus) and coming back regains it; the free-credit
// rewards judge the time spent away. In the window a screen over the game
// stands for that other app: opening an address takes the focus away, and
// its "Back to the game" button gives it back. Headless runs and tests
// raise the focus events themselves (the driver's `focus` command).
namespace bw {

class OutsideApp {
 public:
  // Listens to the addresses the device opens (PlatformSdk::Open does this).
  static void Install();
  // Whether the game is away in the other app now.
  static bool Away();
  static void Reset();
};

}  // namespace bw
