#pragma once
// The desktop clipboard. With a window open the text goes to the system's
// clipboard (SDL); the last text is always kept here too, so headless runs
// and tests can read what would have been copied.
#include <string>

namespace bw {

class Clipboard {
 public:
  static void SetText(const std::string& text);
  static std::string Text();
  static void Reset();
};

}  // namespace bw
