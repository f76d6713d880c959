#pragma once
// Draws a RenderFrame with OpenGL ES 3.0: a shadow map from the directional
// light, lit meshes with fog, a gradient sky with a sun glow, soft particles,
// then the UI on top in a handful of batched draw calls.
//
// Meshes and textures are made once and referred to by id. Needs the GL
// context of a Window to be current for Init, Create*, Destroy* and Render.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/render/ShadowRaster.hpp"
#include "platform/render/UiBatcher.hpp"

namespace bw {

struct MeshProgram;
struct UiProgram;

// Where the light's depth map is drawn: by GL into a texture, or on the CPU
// and uploaded (ShadowRaster), which is cheaper on a software rasteriser;
// Automatic picks the CPU there and GL on a GPU.
enum class ShadowDrawing { Automatic, Gpu, Cpu };

struct RendererSettings {
  // Texels per side. The map covers the shadow distance and one eighth more
  // on each side (it moves in steps of a quarter of it, see DrawShadows).
  int shadowMapSize = 864;
  ShadowDrawing shadowDrawing = ShadowDrawing::Automatic;
  FontAtlas* fonts = nullptr;   // null: FontAtlas::Default()
  // Rows of a mesh that nearer boxes hide (the ground in front of hills sunk
  // into it) are left out of its draw; the picture is the same either way.
  bool cutHidden = true;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the programs and makes the shadow map; false with a log line.
  bool Init(const RendererSettings& settings = {});
  bool ready() const { return ready_; }

  // ---- meshes (sizes in metres; see MeshBuilder for the shapes' frames)
  MeshId CreateBox(Vec3 size);
  MeshId CreateCylinder(float radius, float height, int segments = 24);
  MeshId CreateSphere(float radius, int segments = 24);
  MeshId CreateCapsule(float radius, float height, int segments = 20);
  MeshId CreateExtrusion(std::span<const Vec2> polygon, float depth);
  MeshId CreateMesh(std::span<const Vec3> positions, std::span<const uint32_t> indices);
  MeshId Upload(const MeshData& mesh);
  void DestroyMesh(MeshId id);

  // ---- textures: rgba is width * height * 4 bytes, rows top-down. 0 on bad sizes.
  TextureId CreateTexture(std::span<const uint8_t> rgba, int width, int height);
  void DestroyTexture(TextureId id);

  // Text size in pixels for layout; works before Init too.
  Vec2 MeasureText(std::string_view text, float fontSize, bool bold = false, float wrapWidth = 0);
  FontAtlas& fonts() { return *fonts_; }

  // Draws the frame into the current framebuffer of width x height pixels.
  void Render(const RenderFrame& frame, int width, int height);
  // Render in two steps. Prepare does the CPU's share (the UI's layout, what
  // is in view and hidden, where shadows fall, the light's depth map on the
  // CPU) and touches no picture in the making, so a window may run it while
  // its last picture is still being drawn; DrawPrepared then draws that
  // frame, which must be alive and unchanged since. A prepared frame that
  // is never drawn is simply replaced by the next.
  void Prepare(const RenderFrame& frame, int width, int height);
  void DrawPrepared();
  // A digest of everything that decides the picture Render would draw (the
  // frame, the size, and the meshes, textures and glyphs it refers to):
  // equal keys mean an equal picture, so a still screen need not be drawn again.
  uint64_t FrameKey(const RenderFrame& frame, int width, int height) const;
  const RenderStats& stats() const { return stats_; }
  // Whether the light's depth map is drawn on the CPU (see ShadowDrawing).
  bool shadowsOnCpu() const { return shadowRaster_ != nullptr; }
  // Waits until the GPU has finished the frame (benchmarks, read-backs).
  void Finish();

  // The camera's view-projection for a target of this aspect (width / height);
  // a world point maps to clip space the way Render draws it.
  static Mat4 ViewProjection(const CameraView& camera, float aspect);

 private:
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int32_t indexCount = 0;
    Vec3 centre, boundsMin, boundsMax;
    float radius = 0;
    bool solidBox = false;  // fills its bounds: can hide what lies behind it
    float reach = 0;        // farthest vertex from `centre`: a bounding sphere
  };
  struct Programs;
  struct Box {  // world-aligned bounds
    Vec3 lo, hi;
    bool valid = false;
  };
  struct ScreenRect {  // pixels, GL's bottom-left origin
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct Visible {
    uint32_t index;
    float dist;  // squared, from the eye
    int fog;     // kMeshFogVertex, kMeshFogPixel or 0
    int cutY = 0;  // rows below this (GL's bottom-up pixels) are hidden behind nearer boxes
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
  };
  static constexpr int kMeshFogVertex = 1, kMeshFogPixel = 2, kMeshShadow = 4;  // mesh program switches
  // Meshes larger than this (metres, any side) cast no shadow.
  static constexpr float kShadowCasterSize = 12.f;
  // How far below a caster (metres) its shadow is looked for.
  static constexpr float kShadowDrop = 6.f;
  // The sky reaches its ground colour this far below the horizon (sine of the angle).
  static constexpr float kSkyBand = 0.1f;

  static Box WorldBox(Vec3 lo, Vec3 hi, const Mat4& world);
  static ScreenRect Project(const Mat4& viewProj, const Vec3* points, int count, int width, int height);
  MeshProgram* MeshProgramFor(int variant);
  bool WorldPrograms();       // the shadow map's and the sky's: false if either fails
  uint32_t ParticleProgram();  // 0 if it fails
  UiProgram* UiProgramFor(UiShader shader);
  MeshProgram* UseMeshProgram(int variant, const RenderFrame& frame, const Mat4& viewProj, const Mat4& lightViewProj);
  void DrawMesh(const MeshProgram& p, const MeshDraw& d);
  void FindOccluders(const RenderFrame& frame, const Mat4& viewProj, int width, int height);
  template <typename Counts>  // bool(const Occluder&)
  float CoveredUpTo(float x0, float x1, float from, const Counts& counts) const;
  int HiddenRows(const Visible& v, const RenderFrame& frame, const Mat4& viewProj, int width, int height);
  void FindShadowRects(const RenderFrame& frame, const Mat4& viewProj, int width, int height);
  void PlanShadows(const RenderFrame& frame);
  void PlanMeshes(const RenderFrame& frame, int width, int height);
  void DrawShadows(const RenderFrame& frame);
  void UploadShadowMap();
  void DrawMeshes(const RenderFrame& frame, const Mat4& viewProj, const Mat4& lightViewProj, int width, int height);
  void DrawSky(const RenderFrame& frame, const Mat4& viewProj, int width, int height);
  void DrawParticles(const RenderFrame& frame, const Mat4& viewProj);
  void DrawUi(const RenderFrame& frame, int width, int height);
  void UploadFontAtlas();
  const GpuMesh* Find(MeshId id) const;

  Programs* programs_ = nullptr;
  FontAtlas* fonts_ = nullptr;
  std::vector<GpuMesh> meshes_;       // id - 1
  std::vector<uint32_t> textures_;    // id - 1; 0 where destroyed
  std::vector<uint8_t> mipScratch_[2];  // two levels of a texture being made
  uint32_t whiteTexture_ = 0, fontTexture_ = 0;
  uint32_t fontVersion_ = 0;
  uint32_t shadowTexture_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
  std::unique_ptr<ShadowRaster> shadowRaster_;  // the map is drawn on the CPU
  bool shadowMapOk_ = false;
  float shadowBias_ = 0;  // about two texels of the map, in its depth units
  std::vector<ShadowRaster::Caster> rasterCasters_;
  std::vector<TexelRect> shadowUploads_;  // of the CPU's map, not yet uploaded
  // What Prepare worked out for the frame Render draws next.
  struct Plan {
    const RenderFrame* frame = nullptr;
    int width = 0, height = 0;
    bool world = false, shadows = false;
    uint64_t shadowKey = 0;  // GL's map: its light and casters
    Mat4 viewProj, lightViewProj;
  } plan_;
  // What the shadow map last held (light and casters); a still scene, such as
  // a paused level under a page, keeps its map instead of drawing it again.
  uint64_t shadowKey_ = 0;
  bool shadowKeyValid_ = false;
  std::vector<uint32_t> casters_;
  static constexpr int kSkyColumns = 16, kSkyRows = 16;
  uint32_t skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
  uint32_t particleVao_ = 0, particleVbo_ = 0;
  uint32_t uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  struct ParticleVertex {
    Vec3 position;
    float cx, cy;
    uint8_t r, g, b, a;
  };
  std::vector<ParticleVertex> particleVertices_;
  std::vector<Visible> visible_;
  std::vector<Box> boxes_;  // by frame mesh
  std::vector<ScreenRect> shadowRects_;
  struct Receiver {
    uint32_t index;
    ScreenRect screen;
    int cutY;
  };
  std::vector<Receiver> receivers_;
  std::vector<uint8_t> shadedWhole_;  // by frame mesh: drawn whole by the shadow pass
  std::vector<Occluder> occluders_;
  std::vector<OccluderFace> occluderFaces_;
  bool cutHidden_ = true;
  uint64_t frameNumber_ = 0;
  uint64_t contentVersion_ = 0;  // changes whenever a mesh or texture is made or destroyed
  UiBatcher ui_;
  RenderStats stats_;
  bool ready_ = false;
};

}  // namespace bw
