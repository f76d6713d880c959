#pragma once
// Fills a RenderFrame from the engine's loaded scenes each frame: the main
// camera's view and sky, the first active directional light, every active
// mesh renderer, the look of physics parts (ShapeVisual) that have no mesh
// renderer, particle emitters, and the widgets of every canvas.
//
// Shared meshes (unit primitives, capsules by size, outlines and triangle
// data by content) and textures of raw images and of images showing a sprite
// made by code are made on first use and kept; a picture's texture goes when
// its pixels are dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/FontAtlas.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/UiLayout.hpp"

namespace bw {

class Engine;
class Renderer;
class MeshRenderer;
class ShapeVisual;

class SceneRenderer {
 public:
  explicit SceneRenderer(Renderer& renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // `frame` is cleared and refilled for a drawable of width x height pixels
  // (which also becomes the device's screen size that canvases lay out in).
  void Fill(Engine& engine, RenderFrame& frame, int width, int height);
  // Bakes the glyphs of every text now on a canvas at the size it is laid
  // out at, so a first frame need not. Any thread, while no other uses the
  // engine or the atlas (start-up does it on the scene loader).
  static void BakeGlyphs(const Engine& engine, FontAtlas& fonts);

  // Texture for an Image's picture name (asked once per name; 0: none).
  // Names it leaves unknown fall back to the built-in icons (Icons.hpp).
  void SetSpriteResolver(std::function<TextureId(const std::string&)> resolver) {
    spriteResolver_ = std::move(resolver);
  }
  // Physics parts without a mesh renderer are drawn from their ShapeVisual.
  bool drawShapeVisuals = true;

  // Meshes and picture textures currently kept (for leak checks).
  size_t cachedMeshes() const { return capsules_.size() + byKey_.size(); }
  size_t cachedPictures() const { return pictures_.size(); }

 private:
  MeshId MeshFor(const MeshRenderer& m);
  MeshId Primitive(int shape, Vec3 size);
  TextureId PictureFor(const std::shared_ptr<const Texture>& pixels);
  TextureId SpriteFor(const std::string& name);
  void AddUi(Engine& engine, RenderFrame& frame, int width, int height);
  void DropUnusedPictures();

  Renderer& renderer_;
  MeshId box_ = 0, sphere_ = 0, cylinder_ = 0;
  std::map<uint64_t, MeshId> capsules_;  // by size in millimetres
  std::unordered_map<uint64_t, MeshId> byKey_;
  struct Picture {
    std::weak_ptr<const Texture> pixels;
    TextureId texture = 0;
  };
  std::unordered_map<const Texture*, Picture> pictures_;
  std::unordered_map<std::string, TextureId> sprites_;
  std::vector<TextureId> iconTextures_;  // built-in icons made here
  std::function<TextureId(const std::string&)> spriteResolver_;
  UiLayout layout_;
};

}  // namespace bw
