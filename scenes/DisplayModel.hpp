#pragma once
// Display copies of a bike template for the garage: the same parts, shapes
// and colours the level run rides, as plain meshes with no physics and no
// controller. The template is built once under an object that never becomes
// active (so none of its bodies, joints or controllers ever start), its
// looks are copied, and it is destroyed.
#include <vector>

#include "platform/core/Engine.hpp"

struct DisplayModel {
  bw::GameObject* bike = nullptr;       // the bike without riders; null when the template does not load
  std::vector<bw::GameObject*> riders;  // by rider number as it sits on this bike (entry 0 and absent ones null)

  // Copies of bike `bikeNumber` and each of its rider figures under `parent`,
  // all in the bike's own frame (x forward, y up, wheels on y = 0), inactive.
  static DisplayModel FromTemplate(bw::Engine& e, int bikeNumber, bw::Transform* parent);
};
