#pragma once
// Draws a RenderFrame with OpenGL ES 3.0: a shadow map from the directional
// light, lit meshes with fog, a gradient sky with a sun glow, soft particles,
// then the UI on top in a handful of batched draw calls.
//
// Meshes and textures are made once and referred to by id. Needs the GL
// context of a Window to be current for Init, Create*, Destroy* and Render.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/render/UiBatcher.hpp"

namespace bw {

struct RendererSettings {
  int shadowMapSize = 768;      // texels per side
  FontAtlas* fonts = nullptr;   // null: FontAtlas::Default()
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
  const RenderStats& stats() const { return stats_; }
  // Waits until the GPU has finished the frame (benchmarks, read-backs).
  void Finish();

  // The camera's view-projection for a target of this aspect (width / height);
  // a world point maps to clip space the way Render draws it.
  static Mat4 ViewProjection(const CameraView& camera, float aspect);

 private:
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int32_t indexCount = 0;
    Vec3 centre;
    float radius = 0;
  };
  struct Programs;

  void DrawShadows(const RenderFrame& frame, Mat4& lightViewProj);
  void DrawMeshes(const RenderFrame& frame, const Mat4& viewProj, const Mat4& lightViewProj, bool shadowsOn);
  void DrawSky(const RenderFrame& frame, const Mat4& viewProj);
  void DrawParticles(const RenderFrame& frame, const Mat4& viewProj);
  void DrawUi(const RenderFrame& frame, int width, int height);
  void UploadFontAtlas();
  const GpuMesh* Find(MeshId id) const;

  Programs* programs_ = nullptr;
  FontAtlas* fonts_ = nullptr;
  std::vector<GpuMesh> meshes_;       // id - 1
  std::vector<uint32_t> textures_;    // id - 1; 0 where destroyed
  uint32_t whiteTexture_ = 0, fontTexture_ = 0;
  uint32_t fontVersion_ = 0;
  uint32_t shadowTexture_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
  // What the shadow map last held (light and casters); a still scene, such as
  // a paused level under a page, keeps its map instead of drawing it again.
  uint64_t shadowKey_ = 0;
  bool shadowKeyValid_ = false;
  std::vector<uint32_t> casters_;
  static constexpr int kSkyColumns = 32, kSkyRows = 24;
  uint32_t skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
  uint32_t particleVao_ = 0, particleVbo_ = 0;
  uint32_t uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  struct ParticleVertex {
    Vec3 position;
    float cx, cy;
    uint8_t r, g, b, a;
  };
  std::vector<ParticleVertex> particleVertices_;
  std::vector<uint32_t> visible_;
  UiBatcher ui_;
  RenderStats stats_;
  bool ready_ = false;
};

}  // namespace bw
