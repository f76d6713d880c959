#pragma once
// How a part looks until a mesh renderer draws it: a primitive shape, its
// size and a colour, placed in the object's frame. Renderers read these.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace bw {

enum class VisualShape { Box, Sphere, Capsule, Cylinder };

class ShapeVisual : public Component {
  BW_CLASS(ShapeVisual)
 public:
  VisualShape shape = VisualShape::Box;
  Vec3 size{1, 1, 1};  // box: full size; sphere: x is the diameter;
                       // capsule and cylinder: x diameter, y length along `axis`
  int axis = 1;        // 0 x, 1 y, 2 z
  Vec3 offset{};       // in the object's frame
  Quat rotation{};
  Color color{1, 1, 1, 1};

  // The part's own colour (a gate turning green once passed).
  void SetColor(Color c) { color = c; }

  static VisualShape ShapeFromName(const std::string& name);
};

}  // namespace bw
