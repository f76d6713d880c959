/*
 * Tracks one ad through load, show and disposal, with AdNetworks doing the work. Load sets loaded_
 * when its answer comes, and Begin uses it up once the ad is on screen.
 */
#include "platform/sdk/AudienceAdObject.hpp"

#include <optional>

namespace bw {

AudienceAdObject::AudienceAdObject(AdKind kind, std::string placementId)
    : kind_(kind), placement_(std::move(placementId)) {}

AudienceAdObject::~AudienceAdObject() {
  // The callbacks given to AdNetworks capture this object, so both must be detached before it
  // goes.
  AdNetworks::CancelLoad(load_);
  AdNetworks::AbandonShow(show_);
}

void AudienceAdObject::Register(GameObject&) {}

bool AudienceAdObject::IsValid() const {
  return loaded_ && !disposed_ && AdNetworks::IsReady(AdNetworks::kAudience, kind_);
}

// An ad on screen is not abandoned here, so its Closed event still reaches the owner.
void AudienceAdObject::Dispose() {
  disposed_ = true;
  AdNetworks::CancelLoad(load_);
  load_ = 0;
}

void AudienceAdObject::Load(std::function<void(bool, const std::string&)> done) {
  if (disposed_ || load_) return;
  // This network's requests carry no child-directed tag.
  load_ = AdNetworks::StartLoad(AdNetworks::kAudience, kind_, placement_, std::nullopt,
                                [this, done = std::move(done)](bool filled, const std::string& error) {
                                  // State is settled before done runs, because the callback may
                                  // dispose or replace this object.
                                  load_ = 0;
                                  loaded_ = filled;
                                  done(filled, error);
                                });
}

bool AudienceAdObject::Begin(std::function<void(AdShowEvent)> onEvent) {
  if (!IsValid()) return false;
  show_ = AdNetworks::BeginShow(AdNetworks::kAudience, kind_, [this, onEvent = std::move(onEvent)](AdShowEvent ev) {
    if (disposed_ && ev != AdShowEvent::Closed) return;
    onEvent(ev);
  });
  // When another ad is up, loaded_ stays set and Show can be tried again.
  if (!show_) return false;
  loaded_ = false;
  return true;
}

}  // namespace bw
