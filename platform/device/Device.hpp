#pragma once
// What the game may ask of the device: its description, the screen, the
// never-sleep setting, opening an address, quitting. Headless runs only
// record; the window build also hands addresses to the desktop's opener.
// Thread-safe.
#include <functional>
#include <string>
#include <vector>

namespace bw {

class Device {
 public:
  // Default: the real machine, e.g. "Linux 6.1 x86_64".
  static std::string OperatingSystem();
  static void SetOperatingSystem(const std::string& text);

  static std::string AppVersion();  // default "0.1.0"
  static void SetAppVersion(const std::string& version);

  // The setting "appIdentifier", default "com.brindlewisp.stunt".
  static std::string AppIdentifier();

  static int ScreenWidth();   // pixels, default 1280
  static int ScreenHeight();  // pixels, default 720
  static void SetScreenSize(int width, int height);

  static void SetNeverSleep(bool on);
  static bool NeverSleep();

  // Records the address, and with the desktop opener on runs `xdg-open URL`
  // directly (no shell). Only http, https, market and mailto addresses without
  // control characters are accepted; anything else is logged and dropped.
  static void OpenURL(const std::string& url);
  static bool IsOpenableUrl(const std::string& url);
  static std::vector<std::string> OpenedUrls();
  static void ClearOpenedUrls();
  // Window mode turns this on; tests and headless runs leave it off.
  static void SetDesktopOpener(bool on);
  static bool DesktopOpener();
  // Told every address that was accepted, after it was recorded (the
  // simulated "away in another app" of the window). One listener; empty
  // removes it. Called on the thread that opened the address.
  static void SetOpenListener(std::function<void(const std::string&)> listener);

  static void RequestQuit();
  static bool QuitRequested();

  // Everything back to its default (tests).
  static void Reset();
};

}  // namespace bw
