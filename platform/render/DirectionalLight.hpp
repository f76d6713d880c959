#pragma once
// The sun: light travelling along its object's forward (local -z), with the
// ambient light of the sky above and the ground below, and shadows.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/RenderFrame.hpp"

namespace bw {

class DirectionalLight : public Component {
  BW_CLASS(DirectionalLight)
 public:
  Color color = LightSetup{}.color;
  float intensity = 1;
  Color ambientSky = LightSetup{}.ambientSky;
  Color ambientGround = LightSetup{}.ambientGround;
  bool shadows = true;
  float shadowDistance = LightSetup{}.shadowDistance;  // metres around the view that get shadows

  LightSetup Setup() const;
};

}  // namespace bw
