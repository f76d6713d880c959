#include "platform/render/ShadowRaster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bw {
namespace {

// GL's polygon offset of the shadow pass (factor, units), with the unit of a
// 16-bit depth buffer.
constexpr float kOffsetFactor = 1.5f, kOffsetUnits = 3.f;
constexpr float kDepthUnit = 1.f / ShadowRaster::kFar;

TexelRect Intersect(const TexelRect& a, const TexelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Overlap(const TexelRect& a, const TexelRect& b) { return !Intersect(a, b).Empty(); }

}  // namespace

ShadowRaster::ShadowRaster(int size) : size_(std::max(size, 4)), depth_(static_cast<size_t>(size_) * size_, kFar) {}

void ShadowRaster::SetMesh(MeshId id, const MeshData& data) {
  CpuMesh& m = meshes_[id];
  m.positions.resize(data.vertices.size());
  for (size_t i = 0; i < data.vertices.size(); ++i) m.positions[i] = data.vertices[i].position;
  m.indices = data.indices;
  // Drop triangles that name vertices the mesh does not have.
  for (uint32_t& i : m.indices)
    if (i >= m.positions.size()) i = 0;
  valid_ = false;  // the id may have held other geometry
}

void ShadowRaster::DropMesh(MeshId id) {
  if (meshes_.erase(id)) valid_ = false;
}

uint64_t ShadowRaster::KeyOf(MeshId mesh, const Mat4& world) {
  // FNV-1a over eight bytes at a time (the matrix is sixteen floats).
  uint64_t h = (1469598103934665603ull ^ mesh) * 1099511628211ull;
  for (size_t i = 0; i < sizeof world.m; i += 8) {
    uint64_t w;
    std::memcpy(&w, reinterpret_cast<const unsigned char*>(world.m) + i, 8);
    h = (h ^ w) * 1099511628211ull;
  }
  return h;
}

TexelRect ShadowRaster::Place(const CpuMesh& m, const Mat4& world) {
  Mat4 t = light_ * world;
  const float half = 0.5f * static_cast<float>(size_);
  scratch_.resize(m.positions.size());
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    // Orthographic: w is 1, so clip space is the position.
    float cx = t.at(0, 0) * p.x + t.at(0, 1) * p.y + t.at(0, 2) * p.z + t.at(0, 3);
    float cy = t.at(1, 0) * p.x + t.at(1, 1) * p.y + t.at(1, 2) * p.z + t.at(1, 3);
    float cz = t.at(2, 0) * p.x + t.at(2, 1) * p.y + t.at(2, 2) * p.z + t.at(2, 3);
    Vec3 s{(cx + 1.f) * half, (cy + 1.f) * half, (cz + 1.f) * 0.5f};
    scratch_[i] = s;
    x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
  }
  if (m.positions.empty() || !(x1 >= x0) || !(y1 >= y0)) return {};
  // Texels whose centres the bounds can reach, and one more for safety.
  auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v - 0.5f), -1e6f, 1e6f)); };
  auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v + 0.5f), -1e6f, 1e6f)); };
  return Intersect({lo(x0), lo(y0), hi(x1), hi(y1)}, Inner());
}

void ShadowRaster::Clear(const TexelRect& r) {
  for (int y = r.y0; y < r.y1; ++y)
    std::fill_n(depth_.begin() + static_cast<long>(y) * size_ + r.x0, r.x1 - r.x0, kFar);
}

// `v`: the mesh's vertices in texel space (Place).
void ShadowRaster::Draw(const CpuMesh& m, const Vec3* v, const TexelRect& clip) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 &a = v[m.indices[t]], &b = v[m.indices[t + 1]], &c = v[m.indices[t + 2]];
    // Faces turned away from the light are culled, as the GL pass does (GL's
    // front faces wind counter-clockwise in window space).
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(area > 0.f)) continue;
    if ((a.z < 0 && b.z < 0 && c.z < 0) || (a.z > 1 && b.z > 1 && c.z > 1)) continue;
    int x0 = std::max(clip.x0, static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}) - 0.5f)));
    int x1 = std::min(clip.x1 - 1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}) - 0.5f)));
    int y0 = std::max(clip.y0, static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}) - 0.5f)));
    int y1 = std::min(clip.y1 - 1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}) - 0.5f)));
    if (x0 > x1 || y0 > y1) continue;
    // The depth's plane, and the offset GL adds for its slope.
    float inv = 1.f / area;
    float dzdx = ((b.z - a.z) * (c.y - a.y) - (c.z - a.z) * (b.y - a.y)) * inv;
    float dzdy = ((c.z - a.z) * (b.x - a.x) - (b.z - a.z) * (c.x - a.x)) * inv;
    float offset = kOffsetFactor * std::max(std::fabs(dzdx), std::fabs(dzdy)) + kOffsetUnits * kDepthUnit;
    // Edge functions, each >= 0 inside (centres on an edge count for both
    // triangles: a depth map keeps the nearer, so overlap does no harm).
    auto edge = [](const Vec3& p, const Vec3& q, float x, float y) {
      return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    for (int y = y0; y <= y1; ++y) {
      float py = static_cast<float>(y) + 0.5f, px = static_cast<float>(x0) + 0.5f;
      float e0 = edge(a, b, px, py), e1 = edge(b, c, px, py), e2 = edge(c, a, px, py);
      const float s0 = -(b.y - a.y), s1 = -(c.y - b.y), s2 = -(a.y - c.y);
      float z = a.z + dzdx * (px - a.x) + dzdy * (py - a.y) + offset;
      uint16_t* row = depth_.data() + static_cast<size_t>(y) * size_;
      for (int x = x0; x <= x1; ++x) {
        if (e0 >= 0 && e1 >= 0 && e2 >= 0) {
          auto d = static_cast<uint16_t>(std::clamp(z, 0.f, 1.f) * kFar + 0.5f);
          row[x] = std::min(row[x], d);
        }
        e0 += s0, e1 += s1, e2 += s2, z += dzdx;
      }
    }
  }
}

const std::vector<TexelRect>& ShadowRaster::Update(const Mat4& lightViewProj, std::span<const Caster> casters) {
  dirty_.clear();
  placedVertices_.clear();
  bool full = !valid_ || std::memcmp(lightViewProj.m, light_.m, sizeof light_.m) != 0;
  light_ = lightViewProj;
  next_.clear();
  for (const Caster& c : casters)
    if (meshes_.count(c.mesh)) next_.push_back({KeyOf(c.mesh, c.world), c.mesh, c.world, {}});
  auto byKey = [](const Placed& a, const Placed& b) { return a.key < b.key; };
  std::sort(next_.begin(), next_.end(), byKey);

  // What stayed keeps its footprint; what came is placed; what went leaves
  // its old footprint to be cleared.
  size_t i = 0;
  for (Placed& n : next_) {
    while (!full && i < placed_.size() && placed_[i].key < n.key) dirty_.push_back(placed_[i++].foot);
    if (!full && i < placed_.size() && placed_[i].key == n.key) {
      n.foot = placed_[i++].foot;
      continue;
    }
    if (full) continue;  // placed where the whole map is drawn, below
    n.foot = Place(meshes_.at(n.mesh), n.world);
    // Kept for drawing it below, where its rect is drawn again.
    n.first = placedVertices_.size();
    placedVertices_.insert(placedVertices_.end(), scratch_.begin(), scratch_.end());
    dirty_.push_back(n.foot);
  }
  while (!full && i < placed_.size()) dirty_.push_back(placed_[i++].foot);
  std::swap(placed_, next_);
  valid_ = true;

  if (full) {
    dirty_.assign(1, Inner());
  } else {
    // Merge rects that overlap, so no texel is drawn twice.
    std::erase_if(dirty_, [](const TexelRect& r) { return r.Empty(); });
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t a = 0; a < dirty_.size() && !merged; ++a)
        for (size_t b = a + 1; b < dirty_.size() && !merged; ++b)
          if (Overlap(dirty_[a], dirty_[b])) {
            const TexelRect& o = dirty_[b];
            dirty_[a] = {std::min(dirty_[a].x0, o.x0), std::min(dirty_[a].y0, o.y0), std::max(dirty_[a].x1, o.x1),
                         std::max(dirty_[a].y1, o.y1)};
            dirty_.erase(dirty_.begin() + static_cast<long>(b));
            merged = true;
          }
    }
  }
  for (const TexelRect& r : dirty_) {
    Clear(r);
    for (Placed& p : placed_) {
      if (!full && !Overlap(p.foot, r)) continue;
      const CpuMesh& m = meshes_.at(p.mesh);
      if (p.first != kNotPlaced) {
        Draw(m, placedVertices_.data() + p.first, r);
        continue;
      }
      TexelRect foot = Place(m, p.world);
      if (full) p.foot = foot;
      Draw(m, scratch_.data(), r);
    }
  }
  return dirty_;
}

}  // namespace bw
