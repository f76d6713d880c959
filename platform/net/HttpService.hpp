#pragma once
// Delivers finished HTTP requests once a frame, at the end of the frame, so a
// sequence waiting for one resumes in the next frame. Created by the first
// request made while an engine exists.
#include "platform/core/Engine.hpp"

namespace bw {

class HttpService : public EngineService {
 public:
  explicit HttpService(Engine&) {}
  void OnFrameEnd() override;
};

}  // namespace bw
