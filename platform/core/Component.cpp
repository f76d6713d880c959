/*
 * Forwards a component's requests through its owning game object to the engine, which handles
 * activation, delayed calls and sequences. These calls go through owner_ without a check, so the
 * component must be attached to an object first.
 */
#include "platform/core/Component.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"

namespace bw {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

const ClassInfo& Component::Info() const {
  static ClassInfo info("Component");
  return info;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Set before the engine is told, so IsActiveAndEnabled already reflects the new flag during
  // Activate or Deactivate.
  enabled_ = on;
  Engine& e = owner_->engine();
  if (on) e.Activate(*this);
  else e.Deactivate(*this);
}

// An enabled component still counts as inactive while its object is inactive in the hierarchy or
// waiting to be destroyed.
bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !owner_->pendingDestroy(); }

void Component::Invoke(std::string_view method, float seconds) { owner_->engine().AddInvoke(*this, method, seconds); }
void Component::CancelInvoke(std::string_view method) { owner_->engine().CancelInvokes(*this, method); }
void Component::CancelInvoke() { owner_->engine().CancelInvokes(*this); }
bool Component::IsInvoking(std::string_view method) const { return owner_->engine().HasInvoke(*this, method); }

SequenceHandle Component::StartSequence(Sequence seq) { return owner_->engine().StartSequence(*this, std::move(seq)); }
void Component::StopSequence(SequenceHandle h) { owner_->engine().StopSequence(h); }
void Component::StopAllSequences() { owner_->engine().StopSequencesOf(*this); }

}  // namespace bw
