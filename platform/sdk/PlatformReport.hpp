#pragma once
// The automation driver's `platform` command: what the simulated SDKs have
// recorded (opened addresses, toasts, notification channels and queue,
// shares and the clipboard, analytics events, the mobile backend's and the
// game services' state, what the overlay shows), after applying the
// command's optional controls:
//   "message": {"from": ..., "body": ...}   a cloud message arrives
//   "signIn": "success" | "failure"          how later sign-ins end
//   "dependencyStatus": "Available" | ...    how later dependency checks end
//   "closeScreen": true                      presses the overlay screen's button
#include <nlohmann/json.hpp>

namespace bw {

class PlatformReport {
 public:
  static nlohmann::json Handle(const nlohmann::json& cmd);
};

}  // namespace bw
