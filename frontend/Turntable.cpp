#include "frontend/Turntable.hpp"

#include "platform/core/Engine.hpp"

void Turntable::OnUpdate() {
  // An empty stand keeps still, so a menu without a model shown is a still picture.
  bool showing = false;
  for (const bw::Transform* child : transform().children()) showing = showing || child->gameObject().activeSelf();
  if (!showing) return;
  pending_ += gameObject().engine().unscaledDeltaTime();
  if (stepsPerSecond > 0 && pending_ < 1 / stepsPerSecond) return;
  const float step = degreesPerSecond * pending_;
  pending_ = 0;
  transform().SetLocalRotation(bw::Quat::AngleAxis(step, {0, 1, 0}) * transform().localRotation());
}

BW_REFLECT(Turntable) { r.Field<&Turntable::degreesPerSecond>("degreesPerSecond"); }
