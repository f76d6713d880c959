#pragma once
// The game's current Android activity, as far as the intent bridge needs
// it: starting an intent. On the desktop a text share (ACTION_SEND of
// "text/plain", directly or through a chooser) is answered as the share
// sheet answers it (ShareSheet::Deliver); any other intent finds no app
// and is logged. Main thread only.
#include "platform/sdk/AndroidIntent.hpp"

namespace bw {

class AndroidActivity {
 public:
  static AndroidActivity& Current();
  void StartActivity(const AndroidIntent& intent);
};

}  // namespace bw
