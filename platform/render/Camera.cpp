/*
 * Picks the camera the world is seen through, packs its pose and lens into a CameraView, and
 * projects world points to pixels through that same view.
 */
#include "platform/render/Camera.hpp"

#include "platform/core/Engine.hpp"
#include "platform/render/Renderer.hpp"

namespace bw {

BW_REFLECT(Camera) {
  r.Field<&Camera::fieldOfView>("fieldOfView").Field<&Camera::depth>("depth");
}

Camera* Camera::Main(const Engine& engine) {
  Camera* best = nullptr;
  for (const auto& o : engine.objects()) {
    if (o->pendingDestroy() || !o->activeInHierarchy()) continue;
    auto* c = o->GetComponent<Camera>();
    if (!c || !c->enabled() || !c->drawsWorld) continue;
    if (o->CompareTag("MainCamera")) return c;
    // The comparison is strict, so among equal depths the first one met stays.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

Camera* Camera::Main() {
  Engine* e = Engine::CurrentOrNull();
  return e ? Main(*e) : nullptr;
}

CameraView Camera::View() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.fovY = fieldOfView;
  v.nearZ = nearClip;
  v.farZ = farClip;
  return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int width, int height) const {
  CameraView v = View();
  Vec3 local = v.rotation.Inverse() * (world - v.position);
  Mat4 vp = Renderer::ViewProjection(v, height > 0 ? static_cast<float>(width) / height : 1.f);
  Vec3 ndc = vp.TransformPoint(world);
  // Screen y grows downwards, so ndc.y is flipped: at 800x600, ndc (0, 0.5) gives (400, 150).
  // Forward is local -z, hence the negated depth.
  return {(ndc.x + 1) * 0.5f * width, (1 - ndc.y) * 0.5f * height, -local.z};
}

}  // namespace bw
