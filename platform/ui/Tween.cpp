/*
 * Keeps a list of running motions and applies them to object transforms once per frame. Start
 * takes contested axes away from older motions and appends the new one; Advance then has Apply
 * sample the clock, ease between the start and end values and write the result, removing motions
 * that are over. The static helpers only find the object's engine service and choose a property
 * and axis mask.
 */
#include "platform/ui/Tween.hpp"

#include <algorithm>

namespace bw {

TweenId Tween::MoveLocal(GameObject& o, Vec3 target, const TweenOptions& options) {
  return o.engine().Service<Tween>().Start(o, Property::Position, All, target, options);
}

TweenId Tween::ScaleLocal(GameObject& o, Vec3 target, const TweenOptions& options) {
  return o.engine().Service<Tween>().Start(o, Property::Scale, All, target, options);
}

TweenId Tween::ScaleLocalX(GameObject& o, float x, const TweenOptions& options) {
  // The zeros are never written, because the mask holds only X.
  return o.engine().Service<Tween>().Start(o, Property::Scale, X, {x, 0, 0}, options);
}

TweenId Tween::ScaleLocalY(GameObject& o, float y, const TweenOptions& options) {
  return o.engine().Service<Tween>().Start(o, Property::Scale, Y, {0, y, 0}, options);
}

TweenId Tween::Start(GameObject& o, Property property, uint8_t axes, Vec3 target, const TweenOptions& options) {
  axes &= All;
  // Clearing bits lets the rest of an older motion go on: a full scale motion with mask 7 that
  // loses X keeps 6, so Y and Z.
  for (Motion& m : motions_)
    if (m.target.get() == &o && m.property == property) m.axes &= static_cast<uint8_t>(~axes);
  // A motion left with no axes would still count as running until its time was up.
  std::erase_if(motions_, [](const Motion& m) { return m.axes == 0; });

  // The start value stays empty until Apply reads it after the delay. The start time comes from
  // the motion's own clock, the same one Apply must read.
  Motion m{nextId_++, Ref<GameObject>(o), property, axes, {}, target, options,
           options.clock == TweenClock::Real ? engine_.realTime() : engine_.time()};
  m.options.duration = std::max(0.f, options.duration);
  motions_.push_back(m);
  return m.id;
}

void Tween::Stop(TweenId id) {
  // The object stays where the last frame put it; an unknown id changes nothing.
  std::erase_if(motions_, [&](const Motion& m) { return m.id == id; });
}

void Tween::StopAll(const GameObject& o) {
  std::erase_if(motions_, [&](const Motion& m) { return m.target.get() == &o; });
}

bool Tween::IsRunning(TweenId id) const {
  return std::any_of(motions_.begin(), motions_.end(), [&](const Motion& m) { return m.id == id; });
}

bool Tween::HasMotion(const GameObject& o) const {
  return std::any_of(motions_.begin(), motions_.end(), [&](const Motion& m) { return m.target.get() == &o; });
}

void Tween::Advance() {
  if (advancedFrame_ == engine_.frameCount()) return;
  advancedFrame_ = engine_.frameCount();
  // Index loop: nothing called from here adds motions, but stay safe if it does.
  for (size_t i = 0; i < motions_.size();) {
    // Erasing moves the next motion into this index, so the index advances only when nothing was
    // removed.
    if (Apply(motions_[i])) motions_.erase(motions_.begin() + static_cast<long>(i));
    else ++i;
  }
}

bool Tween::Apply(Motion& m) {
  GameObject* o = m.target.get();
  if (!o || o->pendingDestroy()) return true;
  double now = m.options.clock == TweenClock::Real ? engine_.realTime() : engine_.time();
  double elapsed = now - m.startedAt - m.options.delay;
  // The small tolerance keeps rounding in the subtraction from delaying the start by a frame.
  if (elapsed < -1e-9) return false;
  if (!m.begun) {
    m.begun = true;
    m.from = Read(*o, m.property);
  }
  // A zero duration counts as complete at once, which also avoids dividing by zero.
  float share = m.options.duration > 0 ? static_cast<float>(elapsed / m.options.duration) : 1.f;
  bool done = share >= 1.f;
  Vec3 v;
  if (done) v = m.options.ease == Ease::Punch ? m.from : m.to;  // exact end values
  else v = Vec3::LerpUnclamped(m.from, m.to, Easing::Evaluate(m.options.ease, share));
  Write(*o, m.property, m.axes, v);
  return done;
}

Vec3 Tween::Read(const GameObject& o, Property p) {
  return p == Property::Position ? o.transform().localPosition() : o.transform().localScale();
}

void Tween::Write(GameObject& o, Property p, uint8_t axes, Vec3 v) {
  // Starts from the current value so that axes driven by other motions, or by game code, are
  // written back unchanged.
  Vec3 cur = Read(o, p);
  if (axes & X) cur.x = v.x;
  if (axes & Y) cur.y = v.y;
  if (axes & Z) cur.z = v.z;
  if (p == Property::Position) o.transform().SetLocalPosition(cur);
  else o.transform().SetLocalScale(cur);
}

}  // namespace bw
