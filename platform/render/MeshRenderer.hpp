#pragma once
// Draws a shape on its object: a box, sphere, capsule or cylinder of a size,
// an extruded outline (level ramps), triangles from data, or a mesh made
// with Renderer::Create*. Placed by `offset` and `rotation` in the object's
// frame and lit with `color`. Sizes in metres.
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/RenderFrame.hpp"

namespace bw {

class ShapeVisual;

enum class MeshShape : uint8_t { Box, Sphere, Capsule, Cylinder, Extrusion, Triangles, Custom };

class MeshRenderer : public Component {
  BW_CLASS(MeshRenderer)
 public:
  MeshShape shape = MeshShape::Box;
  // Box: full size. Sphere: x is the diameter. Capsule and cylinder: x is the
  // diameter, y the length along `axis` (a capsule's caps included).
  Vec3 size{1, 1, 1};
  int axis = 1;  // 0 x, 1 y, 2 z
  Vec3 offset{};
  Quat rotation{};
  Color color{1, 1, 1, 1};
  bool castShadows = true;
  MeshId mesh = 0;  // for MeshShape::Custom

  // An outline in the object's x-y plane (either winding), extruded along z
  // from -depth/2 to +depth/2.
  void SetExtrusion(std::vector<Vec2> outline, float depth);
  // Triangles from data; every three indices make one.
  void SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  // Takes over the look a physics part describes.
  void CopyFrom(const ShapeVisual& visual);

  const std::vector<Vec2>& outline() const { return outline_; }
  float depth() const { return depth_; }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // Same geometry, same key: renderers share one mesh for equal data.
  uint64_t geometryKey() const { return key_; }

  // The shape's frame inside the object: offset, rotation, axis and size.
  Mat4 LocalMatrix() const;
  // Local matrix for any primitive of this kind (shared with shape visuals).
  static Mat4 PrimitiveMatrix(MeshShape shape, Vec3 size, int axis, Vec3 offset, Quat rotation);

 private:
  std::vector<Vec2> outline_;
  float depth_ = 1;
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  uint64_t key_ = 0;
};

}  // namespace bw
