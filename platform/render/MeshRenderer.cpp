/*
 * Holds which shape to draw, where it stands in its object and a key for its geometry, and makes
 * no GPU call itself. The setters for outlines and triangles store their data and hash it at once,
 * so the key changes only through them. The basic shapes are described by size and axis instead,
 * which PrimitiveMatrix turns into a local matrix.
 */
#include "platform/render/MeshRenderer.hpp"

#include <cstring>

#include "platform/render/ShapeVisual.hpp"

namespace bw {

BW_REFLECT(MeshRenderer) {
  r.Field<&MeshRenderer::castShadows>("castShadows");
}

namespace {

// FNV-1a over raw bytes: equal data gives equal keys.
uint64_t Hash(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Turns a shape standing along y to stand along `axis`.
Quat AxisTurn(int axis) {
  // Takes +y to +x; the turn below takes +y to +z.
  if (axis == 0) return Quat::AngleAxis(-90, {0, 0, 1});
  if (axis == 2) return Quat::AngleAxis(90, {1, 0, 0});
  return {};
}

}  // namespace

void MeshRenderer::SetExtrusion(std::vector<Vec2> outline, float depth) {
  shape = MeshShape::Extrusion;
  outline_ = std::move(outline);
  depth_ = depth;
  // The leading letter gives each kind its own starting hash, so an outline and a triangle list
  // with equal bytes do not share a key.
  uint64_t h = Hash(14695981039346656037ull, "E", 1);
  h = Hash(h, outline_.data(), outline_.size() * sizeof(Vec2));
  key_ = Hash(h, &depth_, sizeof depth_);
}

void MeshRenderer::SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  shape = MeshShape::Triangles;
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  uint64_t h = Hash(14695981039346656037ull, "T", 1);
  h = Hash(h, vertices_.data(), vertices_.size() * sizeof(Vec3));
  key_ = Hash(h, indices_.data(), indices_.size() * sizeof(uint32_t));
}

// Leaves castShadows, mesh and any stored geometry with its key as they were.
void MeshRenderer::CopyFrom(const ShapeVisual& v) {
  switch (v.shape) {
    case VisualShape::Box: shape = MeshShape::Box; break;
    case VisualShape::Sphere: shape = MeshShape::Sphere; break;
    case VisualShape::Capsule: shape = MeshShape::Capsule; break;
    case VisualShape::Cylinder: shape = MeshShape::Cylinder; break;
  }
  size = v.size;
  axis = v.axis;
  offset = v.offset;
  rotation = v.rotation;
  color = v.color;
}

Mat4 MeshRenderer::PrimitiveMatrix(MeshShape shape, Vec3 size, int axis, Vec3 offset, Quat rotation) {
  switch (shape) {
    case MeshShape::Box:
      return Mat4::TRS(offset, rotation, size);
    case MeshShape::Sphere:
      return Mat4::TRS(offset, rotation, Vec3::One() * size.x);
    // The scale acts first, along the mesh's own y, then the turn: size {2, 5, 2} with axis 0 is 5
    // long in x and 2 across.
    case MeshShape::Cylinder:
      // The shared cylinder is 1 across and 1 long.
      return Mat4::TRS(offset, rotation * AxisTurn(axis), {size.x, size.y, size.x});
    case MeshShape::Capsule:
      // Capsules are made at their size: scaling would squash the caps.
      return Mat4::TRS(offset, rotation * AxisTurn(axis), Vec3::One());
    default:
      return Mat4::TRS(offset, rotation, Vec3::One());
  }
}

Mat4 MeshRenderer::LocalMatrix() const { return PrimitiveMatrix(shape, size, axis, offset, rotation); }

}  // namespace bw
