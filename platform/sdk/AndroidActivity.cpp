/*
 * Unwraps a chooser to the intent inside it, accepts only a plain-text send, and passes its texts
 * to ShareSheet.
 */
#include "platform/sdk/AndroidActivity.hpp"

#include "platform/device/Log.hpp"
#include "platform/sdk/ShareSheet.hpp"

namespace bw {

AndroidActivity& AndroidActivity::Current() {
  static AndroidActivity activity;
  return activity;
}

void AndroidActivity::StartActivity(const AndroidIntent& intent) {
  // A chooser without a target gives null and is turned away below, as is a chooser inside a
  // chooser.
  const AndroidIntent* send = intent.action() == AndroidIntent::ACTION_CHOOSER ? intent.target() : &intent;
  if (!send || send->action() != AndroidIntent::ACTION_SEND || send->type() != "text/plain") {
    Log::Warning("AndroidActivity: no app here handles " + intent.action());
    return;
  }
  // Only a chooser carries a title.
  const std::string title = send == &intent ? std::string() : intent.Extra(AndroidIntent::EXTRA_TITLE);
  ShareSheet::Deliver({"chooser", send->Extra(AndroidIntent::EXTRA_SUBJECT), send->Extra(AndroidIntent::EXTRA_TEXT), title});
}

}  // namespace bw
