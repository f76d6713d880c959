/*
 * Packs the light's fields into a LightSetup, with the direction read from the transform at each
 * call, so turning the object later needs another Setup().
 */
#include "platform/render/DirectionalLight.hpp"

#include "platform/core/Transform.hpp"

namespace bw {

BW_REFLECT(DirectionalLight) {
  r.Field<&DirectionalLight::intensity>("intensity").Field<&DirectionalLight::shadows>("shadows");
}

LightSetup DirectionalLight::Setup() const {
  LightSetup s;
  s.direction = transform().forward();
  s.color = color;
  s.intensity = intensity;
  s.ambientSky = ambientSky;
  s.ambientGround = ambientGround;
  s.shadows = shadows;
  s.shadowDistance = shadowDistance;
  return s;
}

}  // namespace bw
