// Shapes are closed, sized as asked and wound so that lighting and culling agree.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/MeshBuilder.hpp"

namespace bw {
namespace {

// Every triangle's winding normal points the way its vertex normals do.
void ExpectOutwardWinding(const MeshData& m) {
  // Without this an empty mesh would pass, as the loop below would have nothing to check.
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                     &c = m.vertices[m.indices[t + 2]];
    // Points towards the viewer who sees a, b, c run counter-clockwise; its length is twice the
    // triangle's area.
    Vec3 face = (b.position - a.position).Cross(c.position - a.position);
    if (face.Length() < 1e-9f) continue;  // pole slivers
    // Only the sign matters, so the summed normals need no scaling.
    EXPECT_GT(face.Dot(a.normal + b.normal + c.normal), 0.f) << "triangle " << t / 3;
  }
}

TEST(MeshBuilder, ShapesHaveTheirSizeAndFaceOutwards) {
  struct Case {
    const char* name;
    MeshData mesh;
    // Full extents, not radii: a cylinder of radius 0.5 and height 2 measures 1 by 2 by 1, and the
    // capsule's height of 2 includes its caps.
    Vec3 size;
  };
  // Spans 4 by 1.5 in x and y; extruded by 2 it must measure 4 by 1.5 by 2.
  const Vec2 ramp[] = {{0, 0}, {4, 0}, {4, 1.5f}, {3, 1.4f}, {2, 1.f}, {1, 0.4f}};
  Case cases[] = {
      {"box", MeshBuilder::Box({2, 1, 3}), {2, 1, 3}},
      {"box without its top", MeshBuilder::Box({2, 1, 3}, MeshBuilder::kBoxAllFaces & ~MeshBuilder::kBoxPosY), {2, 1, 3}},
      {"cylinder", MeshBuilder::Cylinder(0.5f, 2, 16), {1, 2, 1}},
      {"sphere", MeshBuilder::Sphere(1.5f, 16), {3, 3, 3}},
      {"capsule", MeshBuilder::Capsule(0.25f, 2, 16), {0.5f, 2, 0.5f}},
      {"extrusion", MeshBuilder::Extrusion(ramp, 2), {4, 1.5f, 2}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutwardWinding(c.mesh);
    Vec3 size = c.mesh.boundsMax - c.mesh.boundsMin;
    EXPECT_NEAR(size.x, c.size.x, 0.02f);
    EXPECT_NEAR(size.y, c.size.y, 0.02f);
    EXPECT_NEAR(size.z, c.size.z, 0.02f);
  }
}

// The area is signed: (0,0), (3,0), (3,3) adds 0.5 * (3*3 - 0*3) = 4.5, and the same triangle
// clockwise takes 4.5 away.
float TriangleArea(std::span<const Vec2> p, const std::vector<uint32_t>& tris) {
  float a = 0;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    Vec2 u = p[tris[t + 1]] - p[tris[t]], v = p[tris[t + 2]] - p[tris[t]];
    a += 0.5f * (u.x * v.y - u.y * v.x);
  }
  return a;
}

TEST(MeshBuilder, ConcaveOutlinesTriangulateToTheirAreaInEitherWinding) {
  // A U-shaped cut-out: area 3*3 - 1*2 = 7.
  std::vector<Vec2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  EXPECT_NEAR(TriangleArea(u, MeshBuilder::Triangulate(u)), 7.f, 1e-4f);
  // The same outline backwards, so clockwise. Expecting +7 again means the triangles come out
  // counter-clockwise whichever way the outline runs.
  std::vector<Vec2> cw(u.rbegin(), u.rend());
  EXPECT_NEAR(TriangleArea(cw, MeshBuilder::Triangulate(cw)), 7.f, 1e-4f);
  ExpectOutwardWinding(MeshBuilder::Extrusion(cw, 1));
  // Too few points make nothing rather than garbage.
  const Vec2 two[] = {{0, 0}, {1, 0}};
  EXPECT_TRUE(MeshBuilder::Extrusion(two, 1).indices.empty());
}

TEST(MeshBuilder, TrianglesFromDataDropBadIndices) {
  const Vec3 p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const uint32_t idx[] = {0, 1, 2, 0, 1, 9, 2, 1};  // one good, one out of range, one partial
  MeshData m = MeshBuilder::FromTriangles(p, idx);
  ASSERT_EQ(m.indices.size(), 3u);
  // The input carries no normals; this one follows from the winding, (1,0,0) cross (0,1,0) being
  // (0,0,1).
  EXPECT_EQ(m.vertices[0].normal, (Vec3{0, 0, 1}));
}

}  // namespace
}  // namespace bw
