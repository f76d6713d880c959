#pragma once
// The CPU's share of drawing a frame's world, before any GL call: which
// meshes are in view and in what order, which rows of each nearer boxes hide
// across its whole width, the light's view and the meshes that cast a
// shadow, and where on screen shadows can fall and on what. It works on the
// meshes' extents alone, so it runs (and is tested) without a GL context;
// the Renderer draws what it planned.
#include <cstdint>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/RenderFrame.hpp"

namespace bw {

// What the planner knows of a mesh: its extent in its own frame.
struct MeshExtent {
  Vec3 centre, boundsMin, boundsMax;
  float radius = 0;       // half the bounds' diagonal
  float reach = 0;        // farthest vertex from `centre`: a bounding sphere
  bool solidBox = false;  // fills its bounds: can hide what lies behind it
  // The faces of its bounds it draws whole (bit k * 2 for +axis k, k * 2 + 1
  // for -axis k, as MeshBuilder's box faces): each hides what lies behind it.
  uint8_t faces = 0;
  // A closed convex mesh holds a ball this big about `centre` (else 0): its
  // triangles cover every pixel whose ray meets that ball.
  float innerRadius = 0;
  static MeshExtent Of(const MeshData& data);
};

class ScenePlanner {
 public:
  // Fog of a mesh in view: none, per vertex (exact when it lies wholly past
  // the fog's start) or per pixel. The values are the mesh program's switches.
  static constexpr int kNoFog = 0, kFogVertex = 1, kFogPixel = 2;
  // Meshes larger than this (metres, any side) cast no shadow.
  static constexpr float kShadowCasterSize = 12.f;
  // How far below a caster (metres) its shadow is looked for.
  static constexpr float kShadowDrop = 6.f;
  // How many times the light's map may grow by a quarter to hold the
  // shadows in view.
  static constexpr int kShadowMapGrowths = 4;

  struct Visible {
    uint32_t index;  // in the frame's meshes
    float dist;      // squared, from the eye
    int fog;         // kNoFog, kFogVertex or kFogPixel
    int cutY = 0;    // rows below this (GL's bottom-up pixels) are hidden behind nearer boxes
  };
  struct ScreenRect {  // pixels, GL's bottom-left origin
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // An opaque mesh a shadow falls on, where it is on screen, and its rects
  // in shadowRects(): [firstRect, firstRect + rects).
  struct Receiver {
    uint32_t index;
    ScreenRect screen;
    int cutY;
    uint32_t firstRect = 0, rects = 0;
    int fog = kNoFog;
  };

  // Meshes by id (ids start at 1), as the renderer makes and drops them.
  void SetExtent(MeshId id, const MeshExtent& shape);
  void DropExtent(MeshId id);
  const MeshExtent* Extent(MeshId id) const;
  void SetSolidBox(MeshId id);  // a box mesh: it fills its bounds
  // Rows hidden behind nearer boxes are left out (see RendererSettings).
  void SetCutHidden(bool cut) { cutHidden_ = cut; }
  // Receivers get rects only where shadows fall on them, else their whole
  // screen rect when any shadow is in view (see RendererSettings).
  void SetTightShadows(bool tight) { tightShadows_ = tight; }

  // Plans the frame at width x height: the world's meshes when `world`, the
  // shadows when `shadows` too, into a light's map of `shadowMapSize` texels
  // a side. Adds what it found to `stats`.
  void Plan(const RenderFrame& frame, int width, int height, bool world, bool shadows, int shadowMapSize,
            RenderStats& stats);

  const Mat4& viewProj() const { return viewProj_; }
  // The light's view-projection, its depth bias (about two texels, in its
  // depth units) and a digest of it and the casters: equal digests, equal map.
  const Mat4& lightViewProj() const { return lightViewProj_; }
  float shadowBias() const { return shadowBias_; }
  uint64_t shadowKey() const { return shadowKey_; }
  // Frame mesh indices: the shadow's casters; the meshes in view, near to far.
  const std::vector<uint32_t>& casters() const { return casters_; }
  const std::vector<Visible>& visible() const { return visible_; }
  // By receiver; only inside its own rects is a mesh drawn with the shadow
  // map (one receiver's may overlap: the second draw there loses the depth
  // test).
  const std::vector<ScreenRect>& shadowRects() const { return shadowRects_; }
  const std::vector<Receiver>& receivers() const { return receivers_; }
  // The rows from the screen's bottom up that boxes and balls (the hills) in
  // view cover across its whole width (each is nearer than the far plane, so
  // no sky shows there).
  int RowsCoveredFromBottom(int width) const;

  // The camera's view-projection for a target of this aspect (width / height).
  static Mat4 ViewProjection(const CameraView& camera, float aspect);

 private:
  struct Box {  // world-aligned bounds
    Vec3 lo, hi;
    bool valid = false;
  };
  // An opaque box that can hide what lies behind it: its faces' planes
  // (outward normal n, inside where n.p <= d), which of them the eye sees
  // from outside, and the view depth of its farthest corner.
  struct Occluder {
    uint32_t index = 0;
    float farDepth = 0;
    Vec3 n[6];
    float d[6];
    bool facing[6];
  };
  // One face the eye sees, as drawn: its outline in pixels (GL's bottom-up
  // rows) after clipping at the near plane, a convex polygon.
  struct OccluderFace {
    Vec2 outline[8];
    int count = 0;
    int box = 0;  // in occluders_
    float minX = 0, maxX = 0, minY = 0;  // of the outline
  };

  static Box WorldBox(Vec3 lo, Vec3 hi, const Mat4& world);
  static ScreenRect Project(const Mat4& viewProj, const Vec3* points, int count, int width, int height);
  void PlanShadows(const RenderFrame& frame, int shadowMapSize);
  void PlanMeshes(const RenderFrame& frame, int width, int height);
  void FindOccluders(const RenderFrame& frame, int width, int height);
  template <typename Counts>  // bool(const Occluder&)
  float CoveredUpTo(float x0, float x1, float from, const Counts& counts) const;
  int HiddenRows(const Visible& v, const RenderFrame& frame, int width, int height);
  void FindShadowRects(const RenderFrame& frame, int width, int height);

  std::vector<MeshExtent> extents_;  // id - 1
  std::vector<uint8_t> hasExtent_;  // id - 1
  bool cutHidden_ = true;
  bool tightShadows_ = true;
  bool shadows_ = false;
  RenderStats* stats_ = nullptr;  // of the frame being planned
  Mat4 viewProj_, lightViewProj_;
  float shadowBias_ = 0;
  uint64_t shadowKey_ = 0;
  std::vector<Box> boxes_;  // by frame mesh
  std::vector<uint32_t> casters_;
  std::vector<Visible> visible_;
  std::vector<Occluder> occluders_;
  std::vector<OccluderFace> occluderFaces_;
  // Opaque closed convex meshes in view, as the balls they hold (world).
  struct Ball {
    Vec3 c;
    float r;
  };
  std::vector<Ball> balls_;
  bool RowCovered(float y, int width) const;
  struct Span {
    float lo, hi;
  };
  mutable std::vector<Span> rowSpans_;  // RowCovered's, kept so a frame allocates nothing
  Vec3 eye_;
  int height_ = 0;
  std::vector<ScreenRect> shadowRects_;
  std::vector<Receiver> receivers_;
  // Receivers that fill their bounds: a piece of shadow inside one cannot
  // be seen.
  struct Solid {
    uint32_t index;
    const Mat4* world;
    Vec3 lo, hi;
  };
  std::vector<Solid> solids_;
  void TrimBySolids(Vec3 lo, Vec3 hi, int axis, const Mat4& world, const Mat4& toLocal, uint32_t receiver);
  std::vector<Box> trimmed_;  // TrimBySolids', kept so a frame allocates nothing
  static bool PointsBehind(const Occluder& o, const Vec3* pts, int n, float nearest);
  void AddUnhidden(ScreenRect r, const Vec3* pts, int n, uint32_t receiver);
  std::vector<float> cuts_;  // AddUnhidden's, kept so a frame allocates nothing
  std::vector<Vec3> casterCorners_;  // FindShadowRects': 8 a caster, in the world
  // A draw's own cost, in pixels drawn: rects are merged, or cut, only where
  // that saves more.
  static constexpr float kDrawPixels = 2000.f;
  // A mesh that may cast: its bounds across the light (light-view x, y,
  // metres), the height its shadow stops at, and whether it may be in view.
  struct ShadowMesh {
    uint32_t index;
    float x0, y0, x1, y1;
    float floorY;
    bool inView;
    bool floored = false;  // floorY is a box's top, not just the drop's end
  };
  // The x and z bounds of the prism a box sweeps along the light (unit,
  // downwards) between heights y0 <= y1.
  static void Swept(const Box& c, Vec3 L, float y0, float y1, Vec3& lo, Vec3& hi);
  float FloorUnder(uint32_t caster, Vec3 L);
  std::vector<ShadowMesh> shadowMeshes_, casterShadows_;  // casterShadows_: by casters_
  float inner_ = 0;  // half the side of the map's usable square, metres
  // Where the light's map lies across the light (light-view metres): grown
  // `level` times by a quarter, centred at f, and what it was made for.
  struct MapBox {
    int level = 0;
    Vec3 f;
    float step = 0, reach = 0, inner = 0;
    Vec3 toLight;
    float radius = 0;
    int mapSize = 0;
  };
  MapBox lastMap_;
  std::vector<uint32_t> floors_, candidates_;  // frame meshes: boxes a shadow can stop on  // frame meshes: boxes a shadow can stop on
};

}  // namespace bw
