/*
 * Moves its own transform after the target every update, and stays put while the target handle is
 * absent.
 */
#include "game/CameraFollow2D.hpp"

BW_REFLECT(CameraFollow2D) { r.Field<&CameraFollow2D::target>("target").Field<&CameraFollow2D::cam>("cam"); }

void CameraFollow2D::OnStart() { cam = &transform(); }

void CameraFollow2D::OnUpdate() {
  bw::Transform* t = target.get();
  bw::Transform* c = cam.get();
  if (!t || !c) return;
  bw::Vec3 p = t->position();
  c->SetPosition({p.x, p.y, c->position().z});
}
