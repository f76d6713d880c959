#include "game/SmoothFollow.hpp"

#include "platform/core/Engine.hpp"

using namespace bw;

BW_REFLECT(SmoothFollow) {
  r.Field<&SmoothFollow::target>("target")
      .Field<&SmoothFollow::distance>("distance")
      .Field<&SmoothFollow::height>("height")
      .Field<&SmoothFollow::heightDamping>("heightDamping")
      .Field<&SmoothFollow::rotationDamping>("rotationDamping");
}

void SmoothFollow::OnAfterUpdate() {
  Transform* t = target.get();
  if (!t) return;
  float dt = gameObject().engine().deltaTime();
  float wantedAngle = t->eulerAngles().y;
  float wantedHeight = t->position().y + height;
  float angle = transform().eulerAngles().y;
  float currentHeight = transform().position().y;
  angle = LerpAngle(angle, wantedAngle, Clamp01(rotationDamping * dt));
  currentHeight = Lerp(currentHeight, wantedHeight, Clamp01(heightDamping * dt));
  Vec3 p = t->position() - (Quat::Euler(0, angle, 0) * Vec3::Forward()) * distance;
  p.y = currentHeight;
  transform().SetPosition(p);
  transform().LookAt(t->position());
}
