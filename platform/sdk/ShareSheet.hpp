#pragma once
// The device's share sheet. On a phone it lets the user pick an app to send
// the text to; on the desktop the text goes to the clipboard and a toast
// says it was copied. Every share (this sheet's and the Android chooser's,
// AndroidActivity) is recorded for tests and the automation driver. Nothing
// tells the caller whether the user went on to share. Main thread only.
#include <string>
#include <vector>

namespace bw {

class ShareSheet {
 public:
  static constexpr const char* kCopiedToast = "Copied to clipboard";

  struct Share {
    std::string via;      // "share sheet" or "chooser"
    std::string subject;  // what a mail app would put in its subject line
    std::string text;     // what was copied
    std::string title;    // the chooser's title; empty for the sheet
  };

  static void Open(const std::string& subject, const std::string& text);
  // The desktop's answer to any share: copy, toast, record.
  static void Deliver(const Share& share);
  static std::vector<Share> All();
  static void Reset();
};

}  // namespace bw
