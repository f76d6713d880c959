/*
 * Turns sizes, outlines or raw triangles into vertex and index lists, with a normal stored at each
 * vertex. A builder fills a local MeshData part by part: each part notes the vertex count before
 * it starts and adds that to its own indices, so parts can follow one another in one mesh.
 * Vertices are repeated wherever neighbouring faces need different normals, which keeps those
 * edges hard. Extrusion gets its caps from Triangulate, while Sphere and Capsule share one row
 * builder. Bounds are a snapshot, so they are computed after the last vertex is in.
 */
#include "platform/render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace bw {
namespace {

// The corners must run anticlockwise seen from the side `n` points to; `n` is stored as given, not
// derived from them. The quad splits along a-c.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Shoelace sum, positive for an anticlockwise outline: the square (0,0) (1,0) (1,1) (0,1) gives 1.
// `j` trails `i` and starts at the last point, so the closing edge counts too.
float SignedArea(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a * 0.5f;
}

// Twice the signed area of a, b, c: positive when c lies left of the line from a to b, zero when
// the three are in line.
float Cross2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a, b, c anticlockwise. Points on the border count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// A ring of latitude `lat` (radians from the equator) at height offset `y`.
void AddSphereRows(MeshData& m, float radius, int segments, float lat0, float lat1, int rows, float yOffset) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r) {
    float lat = lat0 + (lat1 - lat0) * r / rows;
    // The last column repeats the first one's position, so a quad can use i0 + 1 without wrapping
    // at the seam.
    for (int s = 0; s <= segments; ++s) {
      float lon = 2 * kPi * s / segments;
      // Longitude 0 faces +z and grows towards +x. With latitudes rising from lat0 to lat1, that
      // makes the index order below face outwards.
      Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
      m.vertices.push_back({n * radius + Vec3{0, yOffset, 0}, n});
    }
  }
  auto stride = static_cast<uint32_t>(segments + 1);
  // Rows at a pole collapse to a point: skip their zero-area triangles.
  const float pole = kPi / 2 - 1e-4f;
  for (int r = 0; r < rows; ++r) {
    bool bottomPole = lat0 + (lat1 - lat0) * r / rows < -pole;
    bool topPole = lat0 + (lat1 - lat0) * (r + 1) / rows > pole;
    for (int s = 0; s < segments; ++s) {
      // With 4 segments the stride is 5, so row 1, column 2 uses 7 and 8 below, 12 and 13 above,
      // plus base.
      uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      if (!bottomPole) m.indices.insert(m.indices.end(), {i0, i1, i3});
      if (!topPole) m.indices.insert(m.indices.end(), {i0, i3, i2});
    }
  }
}

}  // namespace

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = {};
    return;
  }
  // Starting from a real vertex, not zero, keeps the origin out of the bounds of a mesh that lies
  // away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                 std::min(boundsMin.z, v.position.z)};
    boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                 std::max(boundsMax.z, v.position.z)};
  }
}

// A face left out adds no vertices, so the bounds cover just the faces kept: kBoxPosZ alone gives
// bounds that are flat in z.
MeshData MeshBuilder::Box(Vec3 size, unsigned faces) {
  MeshData m;
  Vec3 h = size * 0.5f;
  float x = h.x, y = h.y, z = h.z;
  if (faces & kBoxPosZ) AddQuad(m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
  if (faces & kBoxNegZ) AddQuad(m, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {0, 0, -1});
  if (faces & kBoxPosX) AddQuad(m, {x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}, {1, 0, 0});
  if (faces & kBoxNegX) AddQuad(m, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0});
  if (faces & kBoxPosY) AddQuad(m, {-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}, {0, 1, 0});
  if (faces & kBoxNegY) AddQuad(m, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0});
  m.ComputeBounds();
  return m;
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments) {
  MeshData m;
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  auto side = static_cast<uint32_t>(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments;
    Vec3 n{std::sin(a), 0, std::cos(a)};
    m.vertices.push_back({n * radius + Vec3{0, -h, 0}, n});
    m.vertices.push_back({n * radius + Vec3{0, h, 0}, n});
  }
  for (int s = 0; s < segments; ++s) {
    // Columns are stored bottom then top: b and b + 1 are this column, b + 2 and b + 3 the next.
    uint32_t b = side + 2 * s;
    for (uint32_t i : {b, b + 2, b + 3, b, b + 3, b + 1}) m.indices.push_back(i);
  }
  // Caps need their own rim vertices because their normals point along y, not outwards like the
  // side's.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? h : -h;
    Vec3 n{0, cap ? 1.f : -1.f, 0};
    auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s < segments; ++s) {
      float a = 2 * kPi * s / segments;
      m.vertices.push_back({{std::sin(a) * radius, y, std::cos(a) * radius}, n});
    }
    for (int s = 0; s < segments; ++s) {
      // The rim has no repeated vertex, so the last segment wraps to the first: with 24 segments,
      // s = 23 joins rim vertices 23 and 0.
      uint32_t i0 = centre + 1 + s, i1 = centre + 1 + (s + 1) % segments;
      if (cap) {
        for (uint32_t i : {centre, i0, i1}) m.indices.push_back(i);
      } else {
        for (uint32_t i : {centre, i1, i0}) m.indices.push_back(i);
      }
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData MeshBuilder::Sphere(float radius, int segments) {
  MeshData m;
  segments = std::max(segments, 4);
  // Half as many rows as segments makes the steps equal both ways: 24 segments give 12 rows of 15
  // degrees.
  AddSphereRows(m, radius, segments, -kPi / 2, kPi / 2, segments / 2, 0);
  m.ComputeBounds();
  return m;
}

MeshData MeshBuilder::Capsule(float radius, float height, int segments) {
  MeshData m;
  segments = std::max(segments, 4);
  // Half the straight part: height 2 and radius 0.5 give 0.5. A height under 2 * radius is held at
  // 0, which leaves a sphere instead of caps pushed through each other.
  float half = std::max(height * 0.5f - radius, 0.f);
  int rows = std::max(segments / 4, 2);
  AddSphereRows(m, radius, segments, -kPi / 2, 0, rows, -half);
  // Straight part: the top ring of the lower cap to the bottom ring of the upper cap.
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s <= segments; ++s) {
      float lon = 2 * kPi * s / segments;
      Vec3 n{std::sin(lon), 0, std::cos(lon)};
      m.vertices.push_back({n * radius + Vec3{0, r ? half : -half, 0}, n});
    }
  auto stride = static_cast<uint32_t>(segments + 1);
  for (int s = 0; s < segments; ++s) {
    uint32_t i0 = base + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
    for (uint32_t i : {i0, i1, i3, i0, i3, i2}) m.indices.push_back(i);
  }
  AddSphereRows(m, radius, segments, 0, kPi / 2, rows, half);
  m.ComputeBounds();
  return m;
}

// Each pass cuts one convex corner whose triangle holds no other point, then starts again on the
// shorter ring. An anticlockwise square 0 1 2 3 loses corner 0 first and gives 3 0 1, then 1 2 3.
std::vector<uint32_t> MeshBuilder::Triangulate(std::span<const Vec2> polygon) {
  std::vector<uint32_t> out;
  size_t n = polygon.size();
  if (n < 3) return out;
  std::vector<uint32_t> ring(n);
  bool ccw = SignedArea(polygon) > 0;
  // A clockwise outline is walked backwards, so the convexity tests hold for both windings while
  // the results still index the caller's points.
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint32_t>(ccw ? i : n - 1 - i);
  size_t guard = 0;
  while (ring.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      // Adding the ring size before taking 1 keeps the unsigned index from wrapping at i = 0.
      size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
      Vec2 a = polygon[ring[ip]], b = polygon[ring[i]], c = polygon[ring[in]];
      if (Cross2(a, b, c) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t k = 0; k < ring.size() && empty; ++k) {
        if (k == ip || k == i || k == in) continue;
        Vec2 p = polygon[ring[k]];
        // A repeated point sitting on a corner would count as inside and block the ear.
        if (p == a || p == b || p == c) continue;
        empty = !InTriangle(p, a, b, c);
      }
      if (!empty) continue;
      out.insert(out.end(), {ring[ip], ring[i], ring[in]});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Degenerate input (self-touching or collinear runs): drop a flat corner.
      ring.erase(ring.begin());
    }
  }
  // A flat remainder is left out, so the result can hold fewer than n - 2 triangles.
  if (ring.size() == 3 && Cross2(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 0)
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

MeshData MeshBuilder::Extrusion(std::span<const Vec2> polygon, float depth) {
  MeshData m;
  size_t n = polygon.size();
  if (n < 3) return m;
  float hz = depth * 0.5f;
  std::vector<uint32_t> tris = Triangulate(polygon);
  // Caps: front (+z) keeps the anticlockwise order, back (-z) reverses it.
  for (int cap = 0; cap < 2; ++cap) {
    float z = cap ? -hz : hz;
    Vec3 nrm{0, 0, cap ? -1.f : 1.f};
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vec2 p : polygon) m.vertices.push_back({{p.x, p.y, z}, nrm});
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      if (cap) {
        m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
      } else {
        m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
      }
    }
  }
  // Walls: one flat quad per edge, facing outwards whatever the winding.
  bool ccw = SignedArea(polygon) > 0;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    // After the swap the solid lies left of a to b, which the normal and the corner order below
    // rely on.
    if (!ccw) std::swap(a, b);
    Vec2 e = b - a;
    float len = std::sqrt(e.x * e.x + e.y * e.y);
    // Repeated points, such as an outline that ends on its first point, make an edge with no
    // direction; skipping it avoids a division by zero.
    if (len < 1e-6f) continue;
    // The edge turned a quarter to the right: a bottom edge running along +x gets (0, -1, 0).
    Vec3 nrm{e.y / len, -e.x / len, 0};
    AddQuad(m, {a.x, a.y, hz}, {a.x, a.y, -hz}, {b.x, b.y, -hz}, {b.x, b.y, hz}, nrm);
  }
  m.ComputeBounds();
  return m;
}

MeshData MeshBuilder::FromTriangles(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
  MeshData m;
  // One or two indices left over at the end are ignored.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) continue;
    Vec3 a = positions[i0], b = positions[i1], c = positions[i2];
    // The order a, b, c decides which way the face looks; the input winding is kept.
    Vec3 n = (b - a).Cross(c - a).Normalized();
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n});
    m.vertices.push_back({b, n});
    m.vertices.push_back({c, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
  }
  m.ComputeBounds();
  return m;
}

}  // namespace bw
