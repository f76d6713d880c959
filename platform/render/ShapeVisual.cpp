/*
 * Turns shape names into primitives by exact, case-sensitive comparison.
 */
#include "platform/render/ShapeVisual.hpp"

namespace bw {

BW_REFLECT(ShapeVisual) {}

VisualShape ShapeVisual::ShapeFromName(const std::string& name) {
  if (name == "sphere") return VisualShape::Sphere;
  if (name == "capsule") return VisualShape::Capsule;
  if (name == "cylinder") return VisualShape::Cylinder;
  // Any other name, even "Sphere" or an empty one, gives a box.
  return VisualShape::Box;
}

}  // namespace bw
