/*
 * Keeps every share in a list, then logs it, copies its text to the clipboard and shows a toast.
 * Open is a share without a title, passed on to Deliver.
 */
#include "platform/sdk/ShareSheet.hpp"

#include "platform/device/Log.hpp"
#include "platform/sdk/Clipboard.hpp"
#include "platform/sdk/Toasts.hpp"

namespace bw {

namespace {

// Never destroyed, so a call during static destruction still finds the list.
std::vector<ShareSheet::Share>& Records() {
  static auto* records = new std::vector<ShareSheet::Share>;
  return *records;
}

}  // namespace

void ShareSheet::Open(const std::string& subject, const std::string& text) { Deliver({"share sheet", subject, text, ""}); }

void ShareSheet::Deliver(const Share& share) {
  Records().push_back(share);
  Log::Info("ShareSheet: " + share.via + " copied \"" + share.text + "\"");
  Clipboard::SetText(share.text);
  Toasts::Show(kCopiedToast);
}

std::vector<ShareSheet::Share> ShareSheet::All() { return Records(); }

void ShareSheet::Reset() { Records().clear(); }

}  // namespace bw
