#pragma once
// The device's toast: a short message over the app near the bottom of the
// screen, gone after about two seconds (short) or three and a half (long).
// Every toast is recorded for tests and the automation driver; with an
// engine running it shows in the overlay (PlatformOverlay), one after the
// other. Main thread only.
#include <string>
#include <vector>

namespace bw {

class Toasts {
 public:
  enum class Length { Short, Long };

  struct Shown {
    std::string text;
    Length length = Length::Short;
    std::string utc;  // when it was asked for, device clock
  };

  static void Show(const std::string& text, Length length = Length::Short);
  // Every toast asked for since start (or Reset), oldest first.
  static std::vector<Shown> All();
  static void Reset();
};

}  // namespace bw
