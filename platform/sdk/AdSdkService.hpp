#pragma once
// Runs the simulated ad networks once a frame, at the end of the frame, so
// their events reach the game on the main thread. Created by the first call
// into an ad SDK while an engine exists.
#include "platform/core/Engine.hpp"

namespace bw {

class AdSdkService : public EngineService {
 public:
  explicit AdSdkService(Engine&) {}
  void OnFrameEnd() override;
};

}  // namespace bw
