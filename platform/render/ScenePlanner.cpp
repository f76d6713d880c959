// Index: mesh extents; the frame's plan (view, shadows, meshes); shadow rects;
// boxes that hide what lies behind them.
#include "platform/render/ScenePlanner.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace bw {
namespace {

// Planes of a view-projection (Gribb and Hartmann), inward facing.
struct Frustum {
  float p[6][4];
  explicit Frustum(const Mat4& m) {
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* pl = p[i * 2 + s];
        float sign = s ? -1.f : 1.f;
        for (int c = 0; c < 4; ++c) pl[c] = m.at(3, c) + sign * m.at(i, c);
        float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
        for (int c = 0; c < 4; ++c) pl[c] /= len > 0 ? len : 1.f;
      }
  }
  bool Sees(Vec3 c, float r) const {
    for (const auto& pl : p)
      if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
    return true;
  }
  // Whether any of the box [lo, hi] may be inside.
  bool SeesBox(Vec3 lo, Vec3 hi) const {
    for (const auto& pl : p)
      if (pl[0] * (pl[0] > 0 ? hi.x : lo.x) + pl[1] * (pl[1] > 0 ? hi.y : lo.y) + pl[2] * (pl[2] > 0 ? hi.z : lo.z) +
              pl[3] < 0)
        return false;
    return true;
  }
};

float MaxScale(const Mat4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c)
    s = std::max(s, std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2]));
  return s;
}

// The faces of a mesh's bounds that two of its triangles fill, wound
// outwards: corners of the face that share its diagonal.
uint8_t FilledFaces(const MeshData& data) {
  const Vec3 lo = data.boundsMin, hi = data.boundsMax;
  auto at = [](Vec3 p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; };
  uint8_t faces = 0;
  for (int f = 0; f < 6; ++f) {
    const int k = f / 2, a = (k + 1) % 3, b = (k + 2) % 3;
    const bool negative = f % 2 != 0;
    const float plane = at(negative ? lo : hi, k);
    if (at(hi, a) <= at(lo, a) || at(hi, b) <= at(lo, b)) continue;
    std::vector<unsigned> tris;  // each a mask of the face's four corners it uses
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
      unsigned mask = 0;
      Vec3 p[3];
      bool onFace = true;
      for (int i = 0; i < 3 && onFace; ++i) {
        uint32_t index = data.indices[t + i];
        if (index >= data.vertices.size()) onFace = false;
        else p[i] = data.vertices[index].position;
        if (!onFace || at(p[i], k) != plane) {
          onFace = false;
          break;
        }
        float u = at(p[i], a), w = at(p[i], b);
        bool uLo = u == at(lo, a), uHi = u == at(hi, a), wLo = w == at(lo, b), wHi = w == at(hi, b);
        if (!(uLo || uHi) || !(wLo || wHi)) onFace = false;
        else mask |= 1u << ((uHi ? 1 : 0) + (wHi ? 2 : 0));
      }
      if (!onFace || std::popcount(mask) != 3) continue;
      float out = at((p[1] - p[0]).Cross(p[2] - p[0]), k) * (negative ? -1.f : 1.f);
      if (out > 0) tris.push_back(mask);
    }
    // Two triangles that share the diagonal (corners 0 and 3, or 1 and 2)
    // and together use all four corners tile the face.
    for (size_t i = 0; i < tris.size() && !(faces >> f & 1); ++i)
      for (size_t j = i + 1; j < tris.size(); ++j) {
        unsigned shared = tris[i] & tris[j];
        if ((tris[i] | tris[j]) == 0xF && (shared == 0x9 || shared == 0x6)) {
          faces = static_cast<uint8_t>(faces | 1u << f);
          break;
        }
      }
  }
  return faces;
}

// The ball about `centre` a closed convex mesh holds: the nearest of its
// faces' planes. 0 for a mesh that is open or not convex (or too big to check).
float InnerRadius(const MeshData& data, Vec3 centre) {
  const size_t count = data.indices.size() / 3;
  if (count < 4 || count > 4096) return 0;
  for (uint32_t i : data.indices)
    if (i >= data.vertices.size()) return 0;
  const float size = (data.boundsMax - data.boundsMin).Length();
  if (size <= 0) return 0;
  const float grid = size * 1e-4f, slack = size * 1e-4f;
  // Edges by position (seams and poles repeat vertices): a closed mesh meets
  // each one once either way.
  using Key = std::array<int64_t, 6>;
  auto key = [&](Vec3 a, Vec3 b) {
    auto q = [&](float v) { return static_cast<int64_t>(std::llround(v / grid)); };
    return Key{q(a.x), q(a.y), q(a.z), q(b.x), q(b.y), q(b.z)};
  };
  std::vector<Key> edges;
  float inner = 1e30f;
  for (size_t t = 0; t < count; ++t) {
    const Vec3 p[3] = {data.vertices[data.indices[t * 3]].position, data.vertices[data.indices[t * 3 + 1]].position,
                       data.vertices[data.indices[t * 3 + 2]].position};
    Vec3 n = (p[1] - p[0]).Cross(p[2] - p[0]);
    const float len = n.Length();
    if (len <= grid * grid) continue;  // a sliver at a pole
    n = n * (1.f / len);
    const float d = n.Dot(p[0]);
    for (const MeshVertex& v : data.vertices)
      if (n.Dot(v.position) > d + slack) return 0;
    inner = std::min(inner, d - n.Dot(centre));
    for (int i = 0; i < 3; ++i) {
      Key k = key(p[i], p[(i + 1) % 3]);
      if (k[0] != k[3] || k[1] != k[4] || k[2] != k[5]) edges.push_back(k);
    }
  }
  std::sort(edges.begin(), edges.end());
  for (const Key& k : edges)
    if (!std::binary_search(edges.begin(), edges.end(), Key{k[3], k[4], k[5], k[0], k[1], k[2]})) return 0;
  return inner > 0 && inner < 1e30f ? inner : 0;
}

}  // namespace

MeshExtent MeshExtent::Of(const MeshData& data) {
  MeshExtent s;
  s.centre = (data.boundsMin + data.boundsMax) * 0.5f;
  s.boundsMin = data.boundsMin;
  s.boundsMax = data.boundsMax;
  s.radius = (data.boundsMax - data.boundsMin).Length() * 0.5f;
  for (const MeshVertex& v : data.vertices) s.reach = std::max(s.reach, (v.position - s.centre).Length());
  s.faces = FilledFaces(data);
  s.innerRadius = InnerRadius(data, s.centre);
  return s;
}

void ScenePlanner::SetExtent(MeshId id, const MeshExtent& shape) {
  if (id == 0) return;
  if (extents_.size() < id) {
    extents_.resize(id);
    hasExtent_.resize(id, 0);
  }
  extents_[id - 1] = shape;
  hasExtent_[id - 1] = 1;
}

void ScenePlanner::DropExtent(MeshId id) {
  if (id != 0 && id <= extents_.size()) hasExtent_[id - 1] = 0;
}

const MeshExtent* ScenePlanner::Extent(MeshId id) const {
  if (id == 0 || id > extents_.size() || !hasExtent_[id - 1]) return nullptr;
  return &extents_[id - 1];
}

void ScenePlanner::SetSolidBox(MeshId id) {
  if (id != 0 && id <= extents_.size()) extents_[id - 1].solidBox = true, extents_[id - 1].faces = 0x3f;
}

int ScenePlanner::RowsCoveredFromBottom(int width) const {
  if (!cutHidden_ || occluderFaces_.empty()) return 0;
  float top = CoveredUpTo(0, static_cast<float>(width), 0, [](const Occluder&) { return true; });
  int rows = std::max(static_cast<int>(std::floor(top - 1.f)), 0);
  // Above the boxes, rows the hills close across the width, together with
  // what the boxes' faces cover of them; stopping at the first open row.
  if (!balls_.empty())
    while (rows > 0 && rows < height_ && RowCovered(static_cast<float>(rows) + 0.5f, width)) ++rows;
  return rows;
}

// Whether every pixel centre on the row through y is inside a box face in
// view or on a ray that meets one of the balls, with a pixel of margin.
bool ScenePlanner::RowCovered(float y, int width) const {
  std::vector<Span>& spans = rowSpans_;
  spans.clear();
  for (const OccluderFace& face : occluderFaces_) {
    float lo = 1e30f, hi = -1e30f;
    for (int i = 0; i < face.count; ++i) {
      Vec2 a = face.outline[i], b = face.outline[(i + 1) % face.count];
      if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y) || a.y == b.y) continue;
      float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      lo = std::min(lo, x), hi = std::max(hi, x);
    }
    if (hi > lo) spans.push_back({lo + 1, hi - 1});
  }
  // The plane through the eye that holds this row's rays.
  const Mat4& m = viewProj_;
  const float ny = y / static_cast<float>(height_) * 2.f - 1.f;
  Vec3 n{m.at(1, 0) - ny * m.at(3, 0), m.at(1, 1) - ny * m.at(3, 1), m.at(1, 2) - ny * m.at(3, 2)};
  const float nl = n.Length();
  if (nl <= 0) return false;
  n = n * (1.f / nl);
  for (const Ball& b : balls_) {
    const float s = n.Dot(b.c - eye_);
    if (std::fabs(s) >= b.r) continue;
    // The ball's slice in that plane, and the two rays from the eye that touch it.
    const Vec3 v = b.c - n * s - eye_;
    const float L = v.Length(), rho = std::sqrt(b.r * b.r - s * s);
    if (L <= rho) continue;
    const Vec3 u = v * (1.f / L), t = n.Cross(u);
    const float sinA = rho / L, cosA = std::sqrt(1.f - sinA * sinA);
    float x[2];
    bool inFront = true;
    for (int k = 0; k < 2; ++k) {
      Vec3 d = u * cosA + t * (k ? sinA : -sinA);
      float cx = m.at(0, 0) * d.x + m.at(0, 1) * d.y + m.at(0, 2) * d.z;
      float cw = m.at(3, 0) * d.x + m.at(3, 1) * d.y + m.at(3, 2) * d.z;
      if (cw <= 1e-6f) inFront = false;
      else x[k] = (cx / cw * 0.5f + 0.5f) * static_cast<float>(width);
    }
    if (inFront) spans.push_back({std::min(x[0], x[1]) + 1, std::max(x[0], x[1]) - 1});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& c) { return a.lo < c.lo; });
  float reach = 0;
  for (const Span& sp : spans) {
    if (sp.lo > reach) break;
    reach = std::max(reach, sp.hi);
  }
  return reach >= static_cast<float>(width);
}

Mat4 ScenePlanner::ViewProjection(const CameraView& c, float aspect) {
  Mat4 view = Mat4::TRS(c.position, c.rotation, Vec3::One()).Inverse();
  return Mat4::Perspective(c.fovY, aspect > 0 ? aspect : 1.f, c.nearZ, c.farZ) * view;
}

void ScenePlanner::Plan(const RenderFrame& frame, int width, int height, bool world, bool shadows,
                        int shadowMapSize, RenderStats& stats) {
  stats_ = &stats;
  shadows_ = world && shadows;
  viewProj_ = ViewProjection(frame.camera, static_cast<float>(width) / static_cast<float>(height));
  visible_.clear();
  casters_.clear();
  shadowRects_.clear();
  receivers_.clear();
  occluderFaces_.clear();
  if (frame.drawWorld) {
    boxes_.resize(frame.meshes.size());
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
      const MeshExtent* m = Extent(frame.meshes[i].mesh);
      boxes_[i] = m ? WorldBox(m->boundsMin, m->boundsMax, frame.meshes[i].world) : Box{};
    }
  }
  if (shadows_) PlanShadows(frame, shadowMapSize);
  if (world) PlanMeshes(frame, width, height);
  stats_ = nullptr;
}

ScenePlanner::Box ScenePlanner::WorldBox(Vec3 lo, Vec3 hi, const Mat4& world) {
  Vec3 c = world.TransformPoint((lo + hi) * 0.5f), e = (hi - lo) * 0.5f;
  Vec3 r;
  for (int row = 0; row < 3; ++row) {
    float v = std::fabs(world.at(row, 0)) * e.x + std::fabs(world.at(row, 1)) * e.y + std::fabs(world.at(row, 2)) * e.z;
    (row == 0 ? r.x : row == 1 ? r.y : r.z) = v;
  }
  return {c - r, c + r, true};
}

ScenePlanner::ScreenRect ScenePlanner::Project(const Mat4& viewProj, const Vec3* points, int count, int width, int height) {
  ScreenRect r{static_cast<float>(width), static_cast<float>(height), 0, 0};
  for (int i = 0; i < count; ++i) {
    const Vec3& p = points[i];
    float x = viewProj.at(0, 0) * p.x + viewProj.at(0, 1) * p.y + viewProj.at(0, 2) * p.z + viewProj.at(0, 3);
    float y = viewProj.at(1, 0) * p.x + viewProj.at(1, 1) * p.y + viewProj.at(1, 2) * p.z + viewProj.at(1, 3);
    float w = viewProj.at(3, 0) * p.x + viewProj.at(3, 1) * p.y + viewProj.at(3, 2) * p.z + viewProj.at(3, 3);
    // A point at or behind the eye has no place on the screen: take all of it.
    if (w < 1e-3f) return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    float sx = (x / w * 0.5f + 0.5f) * width, sy = (y / w * 0.5f + 0.5f) * height;
    r.x0 = std::min(r.x0, sx);
    r.y0 = std::min(r.y0, sy);
    r.x1 = std::max(r.x1, sx);
    r.y1 = std::max(r.y1, sy);
  }
  r.x0 = std::max(r.x0 - 1, 0.f);
  r.y0 = std::max(r.y0 - 1, 0.f);
  r.x1 = std::min(r.x1 + 1, static_cast<float>(width));
  r.y1 = std::min(r.y1 + 1, static_cast<float>(height));
  return r;
}

namespace {

float& At(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float At(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void Corners(Vec3 lo, Vec3 hi, Vec3 shift, Vec3* out) {
  for (int k = 0; k < 8; ++k)
    out[k] = Vec3{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z} + shift;
}

}  // namespace

namespace {

// Whether boxes square to the world's axes are their own bounds.
bool SquareToAxes(const Mat4& m) {
  for (int row = 0; row < 3; ++row) {
    int used = 0;
    float big = 0;
    for (int c = 0; c < 3; ++c) big = std::max(big, std::fabs(m.at(row, c)));
    for (int c = 0; c < 3; ++c) used += std::fabs(m.at(row, c)) > big * 1e-5f;
    if (used != 1) return false;
  }
  return true;
}

// Whether the tops (x, z extents) together cover [x0, x1] x [z0, z1]: between
// each two of their x edges, the ones that span it must cover z.
bool TopsCover(const Vec3* lo, const Vec3* hi, int n, float x0, float x1, float z0, float z1) {
  float xs[2 * 8 + 2];
  int m = 0;
  xs[m++] = x0;
  xs[m++] = x1;
  for (int i = 0; i < n; ++i) {
    if (lo[i].x > x0 && lo[i].x < x1) xs[m++] = lo[i].x;
    if (hi[i].x > x0 && hi[i].x < x1) xs[m++] = hi[i].x;
  }
  std::sort(xs, xs + m);
  for (int k = 0; k + 1 < m; ++k) {
    if (xs[k + 1] <= xs[k]) continue;
    float reach = z0;
    // Intervals in z of the tops that span this strip, taken in order of their start.
    for (bool grew = true; grew && reach < z1;) {
      grew = false;
      for (int i = 0; i < n; ++i)
        if (lo[i].x <= xs[k] && hi[i].x >= xs[k + 1] && lo[i].z <= reach && hi[i].z > reach) {
          reach = hi[i].z;
          grew = true;
        }
    }
    if (reach < z1) return false;
  }
  return true;
}

}  // namespace

void ScenePlanner::Swept(const Box& c, Vec3 L, float y0, float y1, Vec3& lo, Vec3& hi) {
  const float down = -L.y;
  float s0 = std::max(0.f, (c.lo.y - y1) / down), s1 = std::max(0.f, (c.hi.y - y0) / down);
  lo = {c.lo.x + std::min(L.x * s0, L.x * s1), y0, c.lo.z + std::min(L.z * s0, L.z * s1)};
  hi = {c.hi.x + std::max(L.x * s0, L.x * s1), y1, c.hi.z + std::max(L.z * s0, L.z * s1)};
}

// The floor is the highest opaque box top (or boxes' tops, side by side)
// square to the world's axes, below the caster's middle, that spans the
// whole cross-section of the caster's prism there: no light of the prism
// passes it. What catches only part of the shadow (a trunk under its crown,
// a step, a slope) is a receiver, not a floor.
float ScenePlanner::FloorUnder(uint32_t ci, Vec3 L) {
  const Box& c = boxes_[ci];
  float floorY = c.lo.y - kShadowDrop, middle = (c.lo.y + c.hi.y) * 0.5f;
  Vec3 all0, all1;
  Swept(c, L, floorY, c.hi.y, all0, all1);
  candidates_.clear();
  for (uint32_t i : floors_) {
    const Box& b = boxes_[i];
    if (i == ci || b.hi.y > middle || b.hi.y <= floorY) continue;
    if (b.hi.x < all0.x || b.lo.x > all1.x || b.hi.z < all0.z || b.lo.z > all1.z) continue;
    candidates_.push_back(i);
  }
  std::sort(candidates_.begin(), candidates_.end(), [&](uint32_t a, uint32_t b) { return boxes_[a].hi.y > boxes_[b].hi.y; });
  for (size_t k = 0; k < candidates_.size();) {
    const float top = boxes_[candidates_[k]].hi.y;
    Vec3 lo[8], hi[8], s0, s1;
    Swept(c, L, top, c.hi.y, s0, s1);
    int n = 0;
    for (; k < candidates_.size() && boxes_[candidates_[k]].hi.y >= top - 1e-3f; ++k)
      if (n < 8) lo[n] = boxes_[candidates_[k]].lo, hi[n++] = boxes_[candidates_[k]].hi;
    if (TopsCover(lo, hi, n, s0.x, s1.x, s0.z, s1.z)) return top;
  }
  return floorY;
}

// A caster's shadow lies in the prism its box sweeps along the light, down
// to its floor, and only on receivers. Each receiver gets its own rects, one
// for each caster's piece of it, so that a shadow on one mesh does not have
// every other mesh under that rect drawn with the shadow map too: the lookup
// is the dearest thing a software rasteriser does per pixel. On a box a
// shadow falls only on the faces turned to the light and the eye, each a
// flat piece that the caster projected along the light bounds.
void ScenePlanner::FindShadowRects(const RenderFrame& frame, int width, int height) {
  const Mat4& viewProj = viewProj_;
  shadowRects_.clear();
  const Vec3 L = frame.light.direction.Normalized();
  const bool lowSun = L.y > -0.2f;  // long shadows reach anywhere
  const Vec3 eye = frame.camera.position;
  // The map blurs a shadow's edge over a texel past the caster's outline
  // each way across the light (up to 1.41 texels aslant); the shadows'
  // outlines grow by one and a half so that the blur stays inside.
  const float pad = 3.f * inner_ / static_cast<float>(std::max(lastMap_.mapSize, 1));
  // Below this cosine between the light and a face, its shadows are taken
  // as the prism's whole extent.
  constexpr float kGrazing = 0.25f;
  bool anyInView = false;
  for (size_t k = 0; k < casters_.size() && !anyInView; ++k) anyInView = casterShadows_[k].inView;
  // Opaque boxes in view, in their own frames: a piece inside one is hidden
  // (a track's surface layer lies over the top of its base).
  solids_.clear();
  for (const Receiver& rc : receivers_) {
    const MeshDraw& d = frame.meshes[rc.index];
    const MeshExtent* m = Extent(d.mesh);
    if (m && m->solidBox) solids_.push_back({rc.index, &d.world, m->boundsMin, m->boundsMax});
  }
  // The casters as their bounds turned with them (a turned slab's world box
  // stands far out of it).
  casterCorners_.resize(casters_.size() * 8);
  for (size_t k = 0; k < casters_.size(); ++k) {
    const MeshDraw& cd = frame.meshes[casters_[k]];
    const MeshExtent* cm = Extent(cd.mesh);
    Corners(cm->boundsMin, cm->boundsMax, {}, &casterCorners_[k * 8]);
    for (size_t i = k * 8; i < k * 8 + 8; ++i) casterCorners_[i] = cd.world.TransformPoint(casterCorners_[i]);
  }
  size_t kept = 0;
  for (Receiver rc : receivers_) {
    const Box& b = boxes_[rc.index];
    const ScreenRect& screen = rc.screen;
    const float rowFrom = std::max(screen.y0, static_cast<float>(rc.cutY));
    rc.firstRect = static_cast<uint32_t>(shadowRects_.size());
    auto add = [&](ScreenRect p, const Vec3* piece, int n) {
      p = {std::max(p.x0, screen.x0), std::max(p.y0, rowFrom), std::min(p.x1, screen.x1), std::min(p.y1, screen.y1)};
      if (p.x1 > p.x0 && p.y1 > p.y0) AddUnhidden(p, piece, n, rc.index);
    };
    // A box (turned or not, but not sheared) takes its shadows on its faces,
    // worked out in its own frame.
    const MeshDraw& rd = frame.meshes[rc.index];
    const MeshExtent* m = Extent(rd.mesh);
    bool box = m && m->solidBox;
    float scale[3];
    for (int k = 0; k < 3; ++k) scale[k] = Vec3{rd.world.at(0, k), rd.world.at(1, k), rd.world.at(2, k)}.Length();
    for (int i = 0; i < 3 && box; ++i) {
      box = scale[i] > 1e-6f;
      for (int j = i + 1; j < 3 && box; ++j)
        box = std::fabs(rd.world.at(0, i) * rd.world.at(0, j) + rd.world.at(1, i) * rd.world.at(1, j) +
                        rd.world.at(2, i) * rd.world.at(2, j)) < 1e-4f * scale[i] * scale[j];
    }
    Mat4 toLocal;
    Vec3 eyeLocal, lightLocal;
    if (box) {
      toLocal = rd.world.Inverse();
      eyeLocal = toLocal.TransformPoint(eye);
      lightLocal = toLocal.TransformDir(L);
    }
    const bool whole = lowSun || !tightShadows_;
    if (whole && anyInView) add(screen, nullptr, 0);
    for (size_t k = 0; k < casters_.size() && !whole; ++k) {
      // (Even one whose prism to the drop's end is out of view: without a
      // floor its shadow may reach further down, into view.)
      const ShadowMesh& s = casterShadows_[k];
      if (!s.inView && s.floored) continue;
      const Box& c0 = boxes_[casters_[k]];
      // Without a floor found the map shades the whole way down.
      const float floorY = s.floored ? s.floorY : -1e30f;
      const Box c{c0.lo - Vec3{pad, pad, pad}, c0.hi + Vec3{pad, pad, pad}, true};
      float y0 = std::max(b.lo.y, floorY), y1 = std::min(b.hi.y, c.hi.y);
      if (y0 > y1) continue;
      Vec3 all0, all1;
      Swept(c, L, y0, y1, all0, all1);
      if (b.hi.x < all0.x || b.lo.x > all1.x || b.hi.z < all0.z || b.lo.z > all1.z) continue;
      // A closed convex mesh's lit side faces the light with nothing of
      // itself in between (its dark side is as dark shaded or not).
      if (casters_[k] == rc.index && m && m->innerRadius > 0) continue;
      Vec3 pts[8];
      if (!box) {
        // The caster's own prism, without the blur's margin: grown, it
        // reached into whatever the caster stands against, whose sliver of
        // a box, seen aslant, took a wide rect.
        float top = std::min(b.hi.y, c0.hi.y);
        if (y0 > top) continue;
        Swept(c0, L, y0, top, all0, all1);
        Vec3 lo{std::max(all0.x, b.lo.x), y0, std::max(all0.z, b.lo.z)}, hi{std::min(all1.x, b.hi.x), top, std::min(all1.z, b.hi.z)};
        if (lo.x > hi.x || lo.z > hi.z) continue;
        Corners(lo, hi, {}, pts);
        add(Project(viewProj, pts, 8, width, height), pts, 8);
        continue;
      }
      // A box's faces are not in its own shadow.
      if (casters_[k] == rc.index) continue;
      Vec3 caster[8];
      for (int i = 0; i < 8; ++i) caster[i] = toLocal.TransformPoint(casterCorners_[k * 8 + static_cast<size_t>(i)]);
      const float slack = 1e-4f * (m->boundsMax - m->boundsMin).Length();
      // The faces the light and the eye both see (the bottom never): on each,
      // the outline of the caster's part on the light's side, projected
      // along the light onto its plane.
      for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        const float dir = f % 2 ? -1.f : 1.f, along = At(lightLocal, axis);
        const float plane = At(dir > 0 ? m->boundsMax : m->boundsMin, axis);
        // The light's cosine with the face, in the world.
        const float facing = -dir * along * scale[axis];
        if (facing < -1e-4f || dir * (At(eyeLocal, axis) - plane) <= 0) continue;  // dark as shaded, or culled
        Vec3 lo = m->boundsMin, hi = m->boundsMax;
        if (facing >= kGrazing) {
          // The caster's part on the light's side of the plane: its corners
          // there and where its edges cross it.
          Vec3 p0{1e30f, 1e30f, 1e30f}, p1{-1e30f, -1e30f, -1e30f};
          auto take = [&](Vec3 q) {
            const Vec3 at = q + lightLocal * ((plane - At(q, axis)) / along);
            p0 = {std::min(p0.x, at.x), std::min(p0.y, at.y), std::min(p0.z, at.z)};
            p1 = {std::max(p1.x, at.x), std::max(p1.y, at.y), std::max(p1.z, at.z)};
          };
          for (int i = 0; i < 8; ++i) {
            const float di = dir * (At(caster[i], axis) - plane) - slack;
            if (di > 0) take(caster[i]);
            for (int e = 1; e < 8; e <<= 1) {
              if (i & e) continue;
              const float dj = dir * (At(caster[i | e], axis) - plane) - slack;
              if ((di > 0) != (dj > 0)) take(caster[i] + (caster[i | e] - caster[i]) * (di / (di - dj)));
            }
          }
          if (p1.x < p0.x) continue;  // none: lying on it, or behind
          // The map's blur, stretched where the light meets the plane aslant.
          const float grow = pad / facing;
          lo = {std::max(lo.x, p0.x - grow / scale[0]), std::max(lo.y, p0.y - grow / scale[1]), std::max(lo.z, p0.z - grow / scale[2])};
          hi = {std::min(hi.x, p1.x + grow / scale[0]), std::min(hi.y, p1.y + grow / scale[1]), std::min(hi.z, p1.z + grow / scale[2])};
        }
        // (Grazing light draws long, faint shadows: then the whole face.)
        At(lo, axis) = At(hi, axis) = plane;
        if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) continue;
        TrimBySolids(lo, hi, axis, rd.world, toLocal, rc.index);
        for (const Box& t : trimmed_) {
          // A long strip (an edge's shadow along a track) seen aslant lies
          // across its bounding rect: drawn in lengths, each rect hugs it.
          const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
          const float la = (At(t.hi, u) - At(t.lo, u)) * scale[u], lb = (At(t.hi, v) - At(t.lo, v)) * scale[v];
          const int along = la >= lb ? u : v;
          const int lengths = std::clamp(static_cast<int>(std::max(la, lb) / std::max(std::min(la, lb), 0.25f) * 0.25f), 1, 6);
          for (int i = 0; i < lengths; ++i) {
            Vec3 lo0 = t.lo, hi0 = t.hi;
            const float from = At(t.lo, along), step = (At(t.hi, along) - from) / static_cast<float>(lengths);
            At(lo0, along) = from + step * static_cast<float>(i);
            if (i + 1 < lengths) At(hi0, along) = from + step * static_cast<float>(i + 1);
            Corners(lo0, hi0, {}, pts);
            bool aboveFloor = false;
            for (Vec3& p : pts) {
              p = rd.world.TransformPoint(p);
              aboveFloor = aboveFloor || p.y >= floorY;
            }
            if (aboveFloor) add(Project(viewProj, pts, 8, width, height), pts, 8);
          }
        }
      }
    }
    // Pieces that overlap or lie close together are drawn as one where that
    // is no dearer than apart (a draw's own cost counted as some pixels).
    auto area = [](const ScreenRect& r) { return (r.x1 - r.x0) * (r.y1 - r.y0); };
    for (size_t i = rc.firstRect; i < shadowRects_.size(); ++i)
      for (size_t j = i + 1; j < shadowRects_.size();) {
        const ScreenRect &a = shadowRects_[i], &o = shadowRects_[j];
        ScreenRect u{std::min(a.x0, o.x0), std::min(a.y0, o.y0), std::max(a.x1, o.x1), std::max(a.y1, o.y1)};
        if (area(u) > area(a) + area(o) + kDrawPixels) {
          ++j;
          continue;
        }
        // Grown, it may take in ones already passed.
        shadowRects_[i] = u;
        shadowRects_[j] = shadowRects_.back();
        shadowRects_.pop_back();
        j = i + 1;
      }
    rc.rects = static_cast<uint32_t>(shadowRects_.size()) - rc.firstRect;
    if (rc.rects) receivers_[kept++] = rc;
  }
  receivers_.resize(kept);
  for (const ScreenRect& r : shadowRects_) stats_->shadowPixels += static_cast<int>((r.x1 - r.x0) * (r.y1 - r.y0));
}

// What is left of a piece [lo, hi] of a receiver's face (its own frame,
// flat along `axis`) outside the opaque boxes lying square to it (a track's
// surface layer over the top of its base, an edge strip along its side):
// into trimmed_, as rects of the face.
void ScenePlanner::TrimBySolids(Vec3 lo, Vec3 hi, int axis, const Mat4& world, const Mat4& toLocal, uint32_t receiver) {
  trimmed_.clear();
  trimmed_.push_back({lo, hi, true});
  Vec3 w0{1e30f, 1e30f, 1e30f}, w1{-1e30f, -1e30f, -1e30f}, corner[8];
  Corners(lo, hi, {}, corner);
  for (const Vec3& q : corner) {
    const Vec3 p = world.TransformPoint(q);
    w0 = {std::min(w0.x, p.x), std::min(w0.y, p.y), std::min(w0.z, p.z)};
    w1 = {std::max(w1.x, p.x), std::max(w1.y, p.y), std::max(w1.z, p.z)};
  }
  const float slack = 1e-4f * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-3f});
  const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;  // the face's two directions
  for (const Solid& s : solids_) {
    const Box& sb = boxes_[s.index];
    if (s.index == receiver || sb.hi.x < w0.x || sb.lo.x > w1.x || sb.hi.y < w0.y || sb.lo.y > w1.y ||
        sb.hi.z < w0.z || sb.lo.z > w1.z)
      continue;
    // The box in the receiver's frame: square to it when each of its edges
    // runs along one axis.
    Corners(s.lo, s.hi, {}, corner);
    for (Vec3& q : corner) q = toLocal.TransformPoint(s.world->TransformPoint(q));
    bool square = true;
    for (int e = 1; e < 8 && square; e <<= 1) {
      const Vec3 d = corner[e] - corner[0];
      const float len = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
      int along = 0;
      for (int k = 0; k < 3; ++k) along += std::fabs(At(d, k)) > 1e-4f * len;
      square = along <= 1;
    }
    if (!square) continue;
    Vec3 q0 = corner[0], q1 = corner[0];
    for (const Vec3& q : corner)
      q0 = {std::min(q0.x, q.x), std::min(q0.y, q.y), std::min(q0.z, q.z)}, q1 = {std::max(q1.x, q.x), std::max(q1.y, q.y), std::max(q1.z, q.z)};
    if (At(lo, axis) < At(q0, axis) - slack || At(lo, axis) > At(q1, axis) + slack) continue;
    // Each rect less the box: up to four rects round it.
    const size_t count = trimmed_.size();
    if (count > 12) break;  // enough pieces; what is left stays whole
    for (size_t i = 0; i < count; ++i) {
      const Box t = trimmed_[i];
      const float a0 = std::max(At(t.lo, a), At(q0, a) - slack), a1 = std::min(At(t.hi, a), At(q1, a) + slack);
      const float b0 = std::max(At(t.lo, b), At(q0, b) - slack), b1 = std::min(At(t.hi, b), At(q1, b) + slack);
      if (a1 <= a0 || b1 <= b0) continue;
      trimmed_[i].valid = false;
      auto keep = [&](float x0, float x1, float y0, float y1) {
        if (x1 - x0 <= slack || y1 - y0 <= slack) return;
        Box r{t.lo, t.hi, true};
        At(r.lo, a) = x0, At(r.hi, a) = x1, At(r.lo, b) = y0, At(r.hi, b) = y1;
        trimmed_.push_back(r);
      };
      keep(At(t.lo, a), a0, At(t.lo, b), At(t.hi, b));
      keep(a1, At(t.hi, a), At(t.lo, b), At(t.hi, b));
      keep(a0, a1, At(t.lo, b), b0);
      keep(a0, a1, b1, At(t.hi, b));
    }
    trimmed_.erase(std::remove_if(trimmed_.begin(), trimmed_.end(), [](const Box& t) { return !t.valid; }), trimmed_.end());
    if (trimmed_.empty()) return;
  }
}

namespace {

// Where the vertical line at x crosses a convex outline: [lo, hi], or false.
bool Column(const Vec2* outline, int count, float x, float& lo, float& hi) {
  lo = 1e30f;
  hi = -1e30f;
  for (int i = 0; i < count; ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % count];
    if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    if (a.x == b.x) {
      lo = std::min({lo, a.y, b.y});
      hi = std::max({hi, a.y, b.y});
      continue;
    }
    float y = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  return hi >= lo;
}

float ViewDepth(const Mat4& viewProj, Vec3 p) {
  return viewProj.at(3, 0) * p.x + viewProj.at(3, 1) * p.y + viewProj.at(3, 2) * p.z + viewProj.at(3, 3);
}

}  // namespace

// Whether these points lie behind box o along every ray from the eye: beyond
// a face the eye sees from inside (past it a ray never comes back to the
// box), inside every face it sees from outside (the ray has entered the box
// first), or all farther than the box's farthest corner.
bool ScenePlanner::PointsBehind(const Occluder& o, const Vec3* pts, int n, float nearest) {
  if (o.farDepth < nearest * 0.9999f) return true;
  auto allBeyond = [&](Vec3 normal, float d) {
    for (int i = 0; i < n; ++i)
      if (normal.Dot(pts[i]) < d) return false;
    return true;
  };
  bool inside = true;
  for (int f = 0; f < 6 && inside; ++f)
    if (o.facing[f]) inside = allBeyond(-o.n[f], -o.d[f]);
  if (inside) return true;
  for (int f = 0; f < 6; ++f)
    if (!o.facing[f] && allBeyond(o.n[f], o.d[f])) return true;
  return false;
}

// A piece's rect, less the rows from its bottom up that the faces of boxes
// in front of it cover (the grass behind the track under the track's top),
// cut where those faces end across it.
void ScenePlanner::AddUnhidden(ScreenRect r, const Vec3* pts, int n, uint32_t receiver) {
  // A small rect is not worth the look-up.
  if (!pts || occluderFaces_.empty() || (r.x1 - r.x0) * (r.y1 - r.y0) < kDrawPixels) {
    shadowRects_.push_back(r);
    return;
  }
  // Rows are covered from the bottom up only if some face reaches the
  // rect's bottom row.
  bool reaches = false;
  for (size_t i = 0; i < occluderFaces_.size() && !reaches; ++i) {
    const OccluderFace& face = occluderFaces_[i];
    reaches = face.minY <= r.y0 && face.maxX > r.x0 && face.minX < r.x1;
  }
  if (!reaches) {
    shadowRects_.push_back(r);
    return;
  }
  float nearest = 1e30f;
  for (int i = 0; i < n; ++i) nearest = std::min(nearest, ViewDepth(viewProj_, pts[i]));
  auto behind = [&](const Occluder& o) { return o.index != receiver && PointsBehind(o, pts, n, nearest); };
  cuts_.clear();
  cuts_.push_back(r.x0);
  cuts_.push_back(r.x1);
  for (const OccluderFace& face : occluderFaces_) {
    if (face.minX > r.x0 && face.minX < r.x1) cuts_.push_back(face.minX);
    if (face.maxX > r.x0 && face.maxX < r.x1) cuts_.push_back(face.maxX);
  }
  std::sort(cuts_.begin(), cuts_.end());
  for (size_t i = 0; i + 1 < cuts_.size(); ++i) {
    if (cuts_[i + 1] <= cuts_[i]) continue;
    // A row of margin, as for a mesh's own hidden rows.
    const float top = CoveredUpTo(cuts_[i], cuts_[i + 1], r.y0, behind);
    const float from = std::max(r.y0, std::floor(top - 1.f));
    if (from < r.y1) shadowRects_.push_back({cuts_[i], from, cuts_[i + 1], r.y1});
  }
}

// Opaque boxes in view and the faces of them the eye sees: on screen those
// faces cover exactly their projected outlines, cut at the near plane.
void ScenePlanner::FindOccluders(const RenderFrame& frame, int width, int height) {
  const Mat4& viewProj = viewProj_;
  occluders_.clear();
  occluderFaces_.clear();
  balls_.clear();
  const float nearZ = frame.camera.nearZ * 1.01f, farZ = frame.camera.farZ * 0.99f;
  const Vec3 eye = frame.camera.position;
  eye_ = eye;
  height_ = height;
  const float screenArea = static_cast<float>(width) * static_cast<float>(height);
  for (const Visible& v : visible_) {
    const MeshDraw& md = frame.meshes[v.index];
    const MeshExtent* m = Extent(md.mesh);
    if (md.color.a < 1.f) continue;
    if (m->innerRadius > 0) {
      // Scaled alike on every axis (and not sheared), the ball stays a ball.
      float l[3];
      for (int k = 0; k < 3; ++k) l[k] = Vec3{md.world.at(0, k), md.world.at(1, k), md.world.at(2, k)}.Length();
      Vec3 a0{md.world.at(0, 0), md.world.at(1, 0), md.world.at(2, 0)}, a1{md.world.at(0, 1), md.world.at(1, 1), md.world.at(2, 1)},
          a2{md.world.at(0, 2), md.world.at(1, 2), md.world.at(2, 2)};
      bool round = std::fabs(l[0] - l[1]) < 1e-4f * l[0] && std::fabs(l[0] - l[2]) < 1e-4f * l[0] &&
                   std::fabs(a0.Dot(a1)) < 1e-4f * l[0] * l[0] && std::fabs(a0.Dot(a2)) < 1e-4f * l[0] * l[0] &&
                   std::fabs(a1.Dot(a2)) < 1e-4f * l[0] * l[0];
      Ball b{md.world.TransformPoint(m->centre), m->innerRadius * l[0] * 0.99f};
      float depth = ViewDepth(viewProj, b.c);
      if (round && b.r > 0 && depth - b.r > nearZ && depth + b.r < farZ) balls_.push_back(b);
    }
    if (!m->faces) continue;
    // Its axes in the world; a sheared box has no simple faces.
    Vec3 c = md.world.TransformPoint(m->centre), axes[3];
    Vec3 half = (m->boundsMax - m->boundsMin) * 0.5f;
    float l[3], h[3] = {half.x, half.y, half.z};
    bool square = true;
    for (int k = 0; k < 3; ++k) {
      axes[k] = Vec3{md.world.at(0, k), md.world.at(1, k), md.world.at(2, k)};
      l[k] = axes[k].Length();
      square = square && l[k] > 1e-6f;
    }
    for (int a = 0; a < 3 && square; ++a)
      for (int b = a + 1; b < 3; ++b) square = square && std::fabs(axes[a].Dot(axes[b])) < 1e-4f * l[a] * l[b];
    if (!square) continue;
    Occluder o;
    o.index = v.index;
    Vec3 corner[8];
    Corners(m->boundsMin, m->boundsMax, {}, corner);
    for (Vec3& p : corner) {
      p = md.world.TransformPoint(p);
      o.farDepth = std::max(o.farDepth, ViewDepth(viewProj, p));
    }
    if (o.farDepth >= farZ) continue;
    auto box = static_cast<int>(occluders_.size());
    for (int k = 0; k < 3; ++k)
      for (int side = 0; side < 2; ++side) {
        int f = k * 2 + side;
        Vec3 n = axes[k] * ((side ? -1.f : 1.f) / l[k]);
        o.n[f] = n;
        o.d[f] = n.Dot(c) + l[k] * h[k];
        o.facing[f] = n.Dot(eye) > o.d[f];
        // A face the mesh leaves out hides nothing, but its plane still
        // bounds the box (the faces drawn are where a ray enters it).
        if (!o.facing[f] || !(m->faces >> f & 1)) continue;
        // The face's corners in order round it, clipped where w < near.
        Vec3 u = axes[(k + 1) % 3] * h[(k + 1) % 3], w = axes[(k + 2) % 3] * h[(k + 2) % 3];
        Vec3 mid = c + n * (l[k] * h[k]);
        Vec3 quad[4] = {mid - u - w, mid + u - w, mid + u + w, mid - u + w};
        OccluderFace face;
        face.box = box;
        for (int i = 0; i < 4; ++i) {
          Vec3 a = quad[i], b = quad[(i + 1) % 4];
          float wa = ViewDepth(viewProj, a) - nearZ, wb = ViewDepth(viewProj, b) - nearZ;
          auto add = [&](Vec3 p) {
            float x = viewProj.at(0, 0) * p.x + viewProj.at(0, 1) * p.y + viewProj.at(0, 2) * p.z + viewProj.at(0, 3);
            float y = viewProj.at(1, 0) * p.x + viewProj.at(1, 1) * p.y + viewProj.at(1, 2) * p.z + viewProj.at(1, 3);
            float pw = ViewDepth(viewProj, p);
            face.outline[face.count++] = {(x / pw * 0.5f + 0.5f) * width, (y / pw * 0.5f + 0.5f) * height};
          };
          if (wa >= 0) add(a);
          if ((wa >= 0) != (wb >= 0)) add(a + (b - a) * (wa / (wa - wb)));
        }
        if (face.count < 3) continue;
        float area = 0;
        for (int i = 0; i < face.count; ++i) {
          Vec2 a = face.outline[i], b = face.outline[(i + 1) % face.count];
          area += a.x * b.y - b.x * a.y;
        }
        // Small faces hide little; they are not worth the look-up.
        if (std::fabs(area) * 0.5f <= 0.01f * screenArea) continue;
        face.minX = face.maxX = face.outline[0].x;
        face.minY = face.outline[0].y;
        for (int i = 1; i < face.count; ++i) {
          face.minX = std::min(face.minX, face.outline[i].x), face.maxX = std::max(face.maxX, face.outline[i].x);
          face.minY = std::min(face.minY, face.outline[i].y);
        }
        occluderFaces_.push_back(face);
      }
    if (!occluderFaces_.empty() && occluderFaces_.back().box == box) occluders_.push_back(o);
  }
}

// How far up from row `from` the boxes' faces that `counts` accepts cover
// every pixel from x0 to x1: `from` when they do not cover that row.
template <typename Counts>
float ScenePlanner::CoveredUpTo(float x0, float x1, float from, const Counts& counts) const {
  struct Span {
    float lo, hi;
  };
  Span spans[24];
  int n = 0, lastBox = -1;
  bool lastCounts = false;
  for (const OccluderFace& face : occluderFaces_) {
    if (n == 24) break;
    // A face that does not reach across x0..x1 covers no row of it.
    if (x0 < face.minX || x1 > face.maxX) continue;
    if (face.box != lastBox) {
      lastBox = face.box;
      lastCounts = counts(occluders_[static_cast<size_t>(face.box)]);
    }
    if (!lastCounts) continue;
    float lo0, hi0, lo1, hi1;
    if (!Column(face.outline, face.count, x0, lo0, hi0) || !Column(face.outline, face.count, x1, lo1, hi1)) continue;
    // Convex: both ends of a row inside means the whole row is.
    Span s{std::max(lo0, lo1), std::min(hi0, hi1)};
    if (s.hi > s.lo) spans[n++] = s;
  }
  std::sort(spans, spans + n, [](const Span& a, const Span& c) { return a.lo < c.lo; });
  float top = from;
  for (int i = 0; i < n && spans[i].lo <= top; ++i) top = std::max(top, spans[i].hi);
  return top;
}

// The rows from a mesh's bottom up that nearer boxes cover across its whole
// width on screen: the depth test would reject every pixel there, and a
// rejected pixel still costs a software rasteriser most of a drawn one.
int ScenePlanner::HiddenRows(const Visible& v, const RenderFrame& frame, int width, int height) {
  const Mat4& viewProj = viewProj_;
  const Box& b = boxes_[v.index];
  if (!b.valid || occluderFaces_.empty()) return 0;
  const MeshDraw& md = frame.meshes[v.index];
  const MeshExtent* mesh = Extent(md.mesh);
  const Vec3 sc = md.world.TransformPoint(mesh->centre);
  const float sr = mesh->reach * MaxScale(md.world) * 1.001f + 1e-4f;
  Vec3 pts[8];
  Corners(b.lo, b.hi, {}, pts);
  float nearest = 1e30f;
  for (const Vec3& p : pts) nearest = std::min(nearest, ViewDepth(viewProj, p));
  // Whether the box wins the depth test wherever its faces and the mesh
  // share a pixel. A point of the mesh lies behind the box along its ray if
  // it is beyond a face the eye sees from inside (past it the ray never
  // comes back to the box) or inside every face the eye sees from outside
  // (the ray has entered the box before reaching it).
  auto behind = [&](const Occluder& o) {
    if (o.index == v.index) return false;
    auto insideFronts = [&](Vec3 c, float r) {
      for (int f = 0; f < 6; ++f)
        if (o.facing[f] && o.n[f].Dot(c) + r > o.d[f]) return false;
      return true;
    };
    if (insideFronts(sc, sr)) return true;
    // A long, flat mesh's sphere reaches far past it: its world box's corners
    // say more (the box is convex, so all corners past a plane means all of it).
    if (PointsBehind(o, pts, 8, nearest)) return true;
    for (int f = 0; f < 6; ++f) {
      if (o.facing[f]) continue;
      float dist = o.n[f].Dot(sc) - o.d[f];
      if (dist >= sr) return true;
      // The cap of the mesh's bounding sphere on the box's side of that face.
      if (dist > 0 && insideFronts(sc - o.n[f] * dist, std::sqrt(sr * sr - dist * dist))) return true;
    }
    return false;
  };
  ScreenRect r = Project(viewProj, pts, 8, width, height);
  if (r.x1 <= r.x0 || r.y1 <= r.y0) return 0;
  float top = CoveredUpTo(r.x0, r.x1, r.y0, behind);
  // A row of margin: the pixels left out lie wholly inside the faces.
  int cut = static_cast<int>(std::floor(top - 1.f));
  if (cut <= static_cast<int>(r.y0)) return 0;
  if (static_cast<float>(cut) >= r.y1) {
    ++stats_->meshesHidden;
    return height;
  }
  stats_->cutPixels += static_cast<int>((static_cast<float>(cut) - r.y0) * (r.x1 - r.x0));
  return cut;
}

void ScenePlanner::PlanShadows(const RenderFrame& frame, int shadowMapSize) {
  Mat4& lightViewProj = lightViewProj_;
  const CameraView& cam = frame.camera;
  Vec3 toLight = (-frame.light.direction).Normalized();
  if (toLight.SqrLength() == 0) toLight = {0, 1, 0};
  float radius = std::max(frame.light.shadowDistance * 0.5f, 1.f);
  Vec3 forward = cam.rotation * Vec3::Forward();
  Vec3 focus = cam.position + forward * std::min(radius, cam.farZ * 0.5f);
  Vec3 up = std::fabs(toLight.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::Up();
  Mat4 lightView = Mat4::LookAt({0, 0, 0}, -toLight, up);

  // The meshes that may cast: where each lies across the light (its
  // light-view x and y bounds), the floor its shadow stops on and whether
  // the shadow can be in view; and the bounds of those in view within the
  // shadow distance of the eye, which the map must hold.
  const Vec3 L = -toLight;
  const bool lowSun = L.y > -0.2f;  // long shadows reach anywhere
  floors_.clear();
  for (size_t i = 0; i < boxes_.size() && !lowSun; ++i) {
    const MeshExtent* m = Extent(frame.meshes[i].mesh);
    if (boxes_[i].valid && m && m->solidBox && frame.meshes[i].color.a >= 1.f && SquareToAxes(frame.meshes[i].world))
      floors_.push_back(static_cast<uint32_t>(i));
  }
  const Frustum view(viewProj_);
  const float nearSq = frame.light.shadowDistance * frame.light.shadowDistance;
  float u0x = 1e30f, u0y = 1e30f, u1x = -1e30f, u1y = -1e30f;
  shadowMeshes_.clear();
  for (size_t i = 0; i < frame.meshes.size(); ++i) {
    const MeshDraw& d = frame.meshes[i];
    const MeshExtent* m = Extent(d.mesh);
    const Box& b = boxes_[i];
    if (!m || !b.valid || !d.castShadow || d.color.a < 0.5f) continue;
    // Big pieces (the ground, hills) would shade mostly themselves or what
    // lies hidden beneath them, at the cost of filling the whole map.
    if (std::max({b.hi.x - b.lo.x, b.hi.y - b.lo.y, b.hi.z - b.lo.z}) > kShadowCasterSize) continue;
    ShadowMesh s{static_cast<uint32_t>(i), 0, 0, 0, 0, b.lo.y - kShadowDrop, true};
    Vec3 c = lightView.TransformPoint((b.lo + b.hi) * 0.5f), e = (b.hi - b.lo) * 0.5f;
    float rx = std::fabs(lightView.at(0, 0)) * e.x + std::fabs(lightView.at(0, 1)) * e.y + std::fabs(lightView.at(0, 2)) * e.z;
    float ry = std::fabs(lightView.at(1, 0)) * e.x + std::fabs(lightView.at(1, 1)) * e.y + std::fabs(lightView.at(1, 2)) * e.z;
    s.x0 = c.x - rx, s.x1 = c.x + rx, s.y0 = c.y - ry, s.y1 = c.y + ry;
    if (!lowSun) {
      Vec3 lo, hi;
      Swept(b, L, s.floorY, b.hi.y, lo, hi);
      s.inView = view.SeesBox(lo, hi);
      if (s.inView) {
        s.floorY = FloorUnder(static_cast<uint32_t>(i), L);
        s.floored = s.floorY > b.lo.y - kShadowDrop;
        Swept(b, L, s.floorY, b.hi.y, lo, hi);
        s.inView = view.SeesBox(lo, hi);
      }
    }
    shadowMeshes_.push_back(s);
    if (s.inView && ((b.lo + b.hi) * 0.5f - cam.position).SqrLength() <= nearSq) {
      u0x = std::min(u0x, s.x0), u1x = std::max(u1x, s.x1);
      u0y = std::min(u0y, s.y0), u1y = std::max(u1y, s.y1);
    }
  }

  // The map moves in steps of a quarter of the radius and reaches an eighth
  // further, so the focus's surroundings are always in it and, between
  // steps, what stands still stays on the same texels (no crawling edges,
  // and a map drawn on the CPU redraws only what moved). Where the shadows
  // in view reach beyond it (a wide screen, a camera pulled back), it grows
  // by quarters around them until they fit, and keeps that place while they
  // do, coming back to the focus once they fit there with a step to spare
  // (each move draws the whole map again). A shadow in view beyond even the
  // largest is left out rather than cut at the map's edge.
  const Vec3 f0 = lightView.TransformPoint(focus);
  auto boxAt = [&](int level, Vec3 at) {
    MapBox m;
    m.level = level;
    float r = radius * std::pow(1.25f, static_cast<float>(level));
    m.step = r * 0.25f, m.reach = r + m.step * 0.5f;
    m.f = {std::round(at.x / m.step) * m.step, std::round(at.y / m.step) * m.step, std::round(f0.z / m.step) * m.step};
    m.inner = m.reach * (1.f - 3.f / static_cast<float>(shadowMapSize));  // the far ring and a texel's blur
    m.toLight = toLight, m.radius = radius, m.mapSize = shadowMapSize;
    return m;
  };
  auto holds = [&](const MapBox& m, float spare) {
    float in = m.inner - spare;
    return u1x < u0x || (u0x >= m.f.x - in && u1x <= m.f.x + in && u0y >= m.f.y - in && u1y <= m.f.y + in);
  };
  MapBox map = boxAt(0, f0);
  const bool lastGrown = lastMap_.level > 0 && lastMap_.toLight == toLight && lastMap_.radius == radius &&
                         lastMap_.mapSize == shadowMapSize;
  if (!holds(map, lastGrown ? map.step : 0.f)) {
    if (lastGrown && holds(lastMap_, 0)) {
      map = lastMap_;
    } else if (!holds(map, 0)) {
      const Vec3 middle{(u0x + u1x) * 0.5f, (u0y + u1y) * 0.5f, 0};
      for (int level = 1; level <= kShadowMapGrowths && !(map.level > 0 && holds(map, 0)); ++level)
        map = boxAt(level, middle);
    }
  }
  lastMap_ = map;
  const Vec3 f = map.f;
  const float step = map.step, reach = map.reach;
  inner_ = map.inner;
  float nearZ = -f.z - radius * 4 - step * 0.5f, farZ = -f.z + radius * 2 + step * 0.5f;
  Mat4 proj = Mat4::Ortho(f.x - reach, f.x + reach, f.y - reach, f.y + reach, nearZ, farZ);
  lightViewProj = proj * lightView;
  // Depth bias of about two texels of the light's view, in depth units.
  shadowBias_ = 2.f * (2 * reach / static_cast<float>(shadowMapSize)) / (farZ - nearZ);

  Frustum fr(lightViewProj);
  casters_.clear();
  casterShadows_.clear();
  uint64_t key = 1469598103934665603ull;
  // FNV-1a over eight bytes at a time: a multiply per byte was a third of
  // planning the shadows.
  auto mix = [&key](const void* bytes, size_t n) {
    const auto* c = static_cast<const unsigned char*>(bytes);
    size_t i = 0;
    for (uint64_t w; i + 8 <= n; i += 8) {
      std::memcpy(&w, c + i, 8);
      key = (key ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) key = (key ^ c[i]) * 1099511628211ull;
  };
  mix(lightViewProj.m, sizeof lightViewProj.m);
  for (const ShadowMesh& s : shadowMeshes_) {
    const MeshDraw& d = frame.meshes[s.index];
    const Box& b = boxes_[s.index];
    if (!fr.SeesBox(b.lo, b.hi)) continue;
    // A shadow in view that the map cannot hold whole is left out, not cut.
    if (s.inView && (s.x0 < f.x - inner_ || s.x1 > f.x + inner_ || s.y0 < f.y - inner_ || s.y1 > f.y + inner_)) continue;
    casters_.push_back(s.index);
    casterShadows_.push_back(s);
    mix(&d.mesh, sizeof d.mesh);
    mix(d.world.m, sizeof d.world.m);
  }
  stats_->shadowCasters = static_cast<int>(casters_.size());
  shadowKey_ = key;
}

void ScenePlanner::PlanMeshes(const RenderFrame& frame, int width, int height) {
  const Mat4& viewProj = viewProj_;
  Frustum fr(viewProj);
  Vec3 eye = frame.camera.position, forward = frame.camera.rotation * Vec3::Forward();
  visible_.clear();
  for (size_t i = 0; i < frame.meshes.size(); ++i) {
    const MeshDraw& d = frame.meshes[i];
    const MeshExtent* m = Extent(d.mesh);
    if (!m || d.color.a <= 0) continue;
    Vec3 c = d.world.TransformPoint(m->centre);
    float r = m->radius * MaxScale(d.world);
    if (!fr.Sees(c, r)) continue;
    // Fog only for meshes that reach it; per vertex where that is exact.
    float depth = (c - eye).Dot(forward);
    int fog = depth + r <= frame.sky.fogStart ? 0 : depth - r >= frame.sky.fogStart ? kFogVertex : kFogPixel;
    visible_.push_back({static_cast<uint32_t>(i), (d.world.TransformPoint({}) - eye).SqrLength(), fog});
  }
  // Near to far, so the depth test rejects hidden pixels before shading them.
  std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) { return a.dist < b.dist; });
  occluderFaces_.clear();
  if (cutHidden_) {
    FindOccluders(frame, width, height);
    for (Visible& v : visible_) v.cutY = HiddenRows(v, frame, width, height);
  }
  shadowRects_.clear();
  receivers_.clear();
  if (!shadows_) return;
  // Which opaque meshes can receive a shadow, and where on screen they are:
  // worked out once, then drawn inside each rect they reach.
  Frustum lightFr(lightViewProj_);
  for (const Visible& v : visible_) {
    // Shadows lie within the light's box, nearer than the fog begins to
    // show, so the shadowed pieces need no fog (one program fewer to
    // build before the first frame); wholly fogged meshes get none.
    if (frame.meshes[v.index].color.a < 1.f || v.fog == kFogVertex || v.cutY >= height) continue;
    const Box& b = boxes_[v.index];
    Vec3 c = (b.lo + b.hi) * 0.5f;
    if (!lightFr.Sees(c, (b.hi - c).Length())) continue;
    Vec3 pts[8];
    Corners(b.lo, b.hi, {}, pts);
    receivers_.push_back({v.index, Project(viewProj, pts, 8, width, height), v.cutY, 0, 0, v.fog});
  }
  FindShadowRects(frame, width, height);
  if (shadowRects_.empty()) receivers_.clear();
}

}  // namespace bw
