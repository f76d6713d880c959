#pragma once
// Triangle meshes for the basic shapes, on the CPU. All shapes are centred on
// the origin; round shapes stand along y. Triangles wind anticlockwise seen
// from outside. Sizes in metres.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.hpp"

namespace bw {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  Vec3 boundsMin, boundsMax;
  void ComputeBounds();
};

class MeshBuilder {
 public:
  // A box's faces, by outward normal. A box may leave out faces that
  // something else always covers (they would only lose the depth test).
  static constexpr unsigned kBoxPosX = 1, kBoxNegX = 2, kBoxPosY = 4, kBoxNegY = 8, kBoxPosZ = 16, kBoxNegZ = 32,
                            kBoxAllFaces = 63;
  static MeshData Box(Vec3 size, unsigned faces = kBoxAllFaces);
  static MeshData Cylinder(float radius, float height, int segments = 24);
  static MeshData Sphere(float radius, int segments = 24);
  // `height` is the whole length, caps included (at least 2 * radius).
  static MeshData Capsule(float radius, float height, int segments = 20);
  // A polygon in x-y (either winding, simple, may be concave) extruded along z
  // from -depth/2 to +depth/2. Fewer than three points give an empty mesh.
  static MeshData Extrusion(std::span<const Vec2> polygon, float depth);
  // Triangles from data; each triangle gets its face normal (hard edges).
  // Indices out of range drop their triangle.
  static MeshData FromTriangles(std::span<const Vec3> positions, std::span<const uint32_t> indices);

  // Ear clipping of a simple polygon; returns index triples into `polygon`,
  // anticlockwise. Used for extrusion caps.
  static std::vector<uint32_t> Triangulate(std::span<const Vec2> polygon);
};

}  // namespace bw
