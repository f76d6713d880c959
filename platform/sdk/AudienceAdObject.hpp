#pragma once
// What the Audience-Network-like interstitial and rewarded video share: one
// placement, one load at a time, shown once per load, silent once disposed.
// The two differ only in the callbacks they raise.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

class GameObject;

class AudienceAdObject {
 public:
  AudienceAdObject(const AudienceAdObject&) = delete;
  AudienceAdObject& operator=(const AudienceAdObject&) = delete;

  void Register(GameObject& owner);
  bool IsValid() const;
  void Dispose();

 protected:
  AudienceAdObject(AdKind kind, std::string placementId);
  ~AudienceAdObject();
  // Starts a load unless one runs or the object is disposed.
  void Load(std::function<void(bool filled, const std::string& error)> done);
  // Puts the loaded ad up; `onEvent` is not called once disposed (but for
  // Closed).
  bool Begin(std::function<void(AdShowEvent)> onEvent);
  // Calls a copy of `f`: the callback may dispose or replace the object.
  template <class F, class... A>
  static void Call(const F& f, A&&... a) {
    F copy = f;
    if (copy) copy(std::forward<A>(a)...);
  }

 private:
  AdKind kind_;
  std::string placement_;
  uint64_t load_ = 0, show_ = 0;
  bool loaded_ = false, disposed_ = false;
};

}  // namespace bw
