#pragma once
// A source of AppLovin rewarded-video event texts ("LOADEDREWARDED",
// "REWARDAPPROVEDINFO...", ...). The platform delivers each text by calling
// an operation by name on the receiving component, as its plugin does; no
// AppLovin ad is ever shown. Main thread only.
#include <string>

#include "platform/core/Component.hpp"

namespace bw {

class AppLovinAdEvents {
 public:
  // `method` takes one string argument.
  static void SetReceiver(Component& target, const std::string& method);
  // Delivers `text` at once; false when no live receiver answers the name.
  static bool Raise(const std::string& text);
  static void Reset();
};

}  // namespace bw
