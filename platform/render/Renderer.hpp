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
#include "platform/render/ScenePlanner.hpp"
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
  // Meshes are drawn with the shadow map only where shadows fall on them,
  // not wholly wherever a shadow may; the picture is the same either way.
  bool tightShadows = true;
  // UI quads cut into pieces for the cheapest program each (see UiBatcher);
  // the picture is the same either way.
  bool cutUiPieces = true;
  // On a software rasteriser, which pays for a clear like for a pass over
  // every pixel: no clear where the frame's draws cover every pixel anyway,
  // the depth included (frames take turns with the two halves of the depth
  // range, each half's values passing every test against the other's). A GPU
  // always clears, which costs it nothing. The picture is the same either way.
  bool keepBuffers = true;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Makes the shadow map and the buffers (programs are built when first
  // needed); false with a log line.
  bool Init(const RendererSettings& settings = {});
  // Builds the plainest UI program, which every frame of UI needs; false
  // when the GL cannot build programs at all. Init builds none, so that a
  // first picture (PlainPicture.hpp) can go up before any compiling.
  bool CanBuildPrograms();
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
  // Whether the last frame was drawn without clearing (see keepBuffers).
  bool clearsSkipped() const { return skipClears_; }
  // Waits until the GPU has finished the frame (benchmarks, read-backs).
  void Finish();

  // The camera's view-projection for a target of this aspect (width / height);
  // a world point maps to clip space the way Render draws it.
  static Mat4 ViewProjection(const CameraView& camera, float aspect);

 private:
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int32_t indexCount = 0;
  };
  struct Programs;
  // Mesh program switches; the fog's are the planner's fog values.
  static constexpr int kMeshFogVertex = ScenePlanner::kFogVertex, kMeshFogPixel = ScenePlanner::kFogPixel,
                       kMeshShadow = 4;
  // The sky reaches its ground colour this far below the horizon (sine of the angle).
  static constexpr float kSkyBand = 0.1f;

  MeshProgram* MeshProgramFor(int variant);
  bool WorldPrograms();       // the shadow map's and the sky's: false if either fails
  uint32_t ParticleProgram();  // 0 if it fails
  UiProgram* UiProgramFor(UiShader shader);
  MeshProgram* UseMeshProgram(int variant, const RenderFrame& frame, const Mat4& viewProj, const Mat4& lightViewProj);
  void DrawMesh(const MeshProgram& p, const MeshDraw& d);
  void DrawShadows(const RenderFrame& frame);
  void UploadShadowMap();
  // The opaque meshes (with the shadowed pieces), or the see-through ones.
  void DrawMeshes(const RenderFrame& frame, const Mat4& viewProj, const Mat4& lightViewProj, int width, int height,
                  bool seeThrough);
  void DrawSky(const RenderFrame& frame, const Mat4& viewProj, int width, int height);
  void DrawParticles(const RenderFrame& frame, const Mat4& viewProj);
  void DrawUi(const RenderFrame& frame, int width, int height);
  void UploadFontAtlas();
  const GpuMesh* Find(MeshId id) const;
  // The GL depth function that passes what is nearer (or as near) in this
  // frame's half of the depth range (see keepBuffers).
  uint32_t DepthTest(bool orEqual) const;

  Programs* programs_ = nullptr;
  FontAtlas* fonts_ = nullptr;
  std::vector<GpuMesh> meshes_;       // id - 1
  std::vector<uint32_t> textures_;    // id - 1; 0 where destroyed
  std::vector<uint8_t> mipScratch_[2];  // two levels of a texture being made
  uint32_t whiteTexture_ = 0, fontTexture_ = 0;
  uint32_t fontVersion_ = 0;
  int fontRows_ = 0;  // of the font texture; 0 while it is the 1x1 stand-in
  uint32_t shadowTexture_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
  std::unique_ptr<ShadowRaster> shadowRaster_;  // the map is drawn on the CPU
  bool shadowMapOk_ = false;
  std::vector<ShadowRaster::Caster> rasterCasters_;
  std::vector<TexelRect> shadowUploads_;  // of the CPU's map, not yet uploaded
  // What Prepare worked out for the frame Render draws next.
  struct Plan {
    const RenderFrame* frame = nullptr;
    int width = 0, height = 0;
    bool world = false, shadows = false;
  } plan_;
  ScenePlanner planner_;  // in view, hidden, shadows: the CPU's plan of the frame
  // What the shadow map last held (light and casters); a still scene, such as
  // a paused level under a page, keeps its map instead of drawing it again.
  uint64_t shadowKey_ = 0;
  bool shadowKeyValid_ = false;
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
  std::vector<uint8_t> shadedWhole_;  // by frame mesh: drawn whole by the shadow pass
  uint64_t frameNumber_ = 0;
  uint64_t contentVersion_ = 0;  // changes whenever a mesh or texture is made or destroyed
  // Buffers kept between frames (see RendererSettings::keepBuffers).
  bool keepBuffers_ = false;
  bool skipClears_ = false;         // this frame: its draws cover every pixel
  bool depthReversed_ = false;      // this frame uses the upper half, nearer is greater
  bool depthHalvesValid_ = false;   // every pixel holds a value of the last frame's half
  int depthWidth_ = 0, depthHeight_ = 0;
  UiBatcher ui_;
  RenderStats stats_;
  bool ready_ = false;
};

}  // namespace bw
