/*
 * Turns an engine's live objects and UI nodes into a flat RenderFrame for the Renderer to draw.
 * Fill clears the frame, copies the camera and light, adds meshes and particles, and then has
 * AddUi append quads and texts. GPU meshes and textures are made on first use and kept in caches
 * keyed by shape, size, geometry key, pixel address or name, so later frames only look ids up. The
 * destructor gives them back, so the renderer must outlive this object. BakeGlyphs stands apart
 * and only runs a layout to measure its texts.
 */
#include "platform/render/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/ShapeVisual.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DirectionalLight.hpp"
#include "platform/render/Icons.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/UiBatcher.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFocus.hpp"

namespace bw {
namespace {

MeshShape FromVisual(VisualShape s) {
  switch (s) {
    case VisualShape::Sphere: return MeshShape::Sphere;
    case VisualShape::Capsule: return MeshShape::Capsule;
    case VisualShape::Cylinder: return MeshShape::Cylinder;
    default: return MeshShape::Box;
  }
}

// Alpha is left alone, so callers that also want to fade scale it themselves.
Color Tint(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

SceneRenderer::SceneRenderer(Renderer& renderer) : renderer_(renderer) {}

// The ids in sprites_ are not walked: each is 0, belongs to the resolver, or is an icon already
// listed in iconTextures_.
SceneRenderer::~SceneRenderer() {
  for (MeshId id : {box_, sphere_, cylinder_}) renderer_.DestroyMesh(id);
  for (auto& [k, id] : capsules_) renderer_.DestroyMesh(id);
  for (auto& [k, id] : byKey_) renderer_.DestroyMesh(id);
  for (auto& [k, p] : pictures_) renderer_.DestroyTexture(p.texture);
  for (TextureId t : iconTextures_) renderer_.DestroyTexture(t);
}

// Box, sphere and cylinder are one shared unit mesh each, so size is ignored for them and has to
// come from the draw's matrix. Capsules are built per size, because uneven scaling would distort
// their round ends.
MeshId SceneRenderer::Primitive(int shape, Vec3 size) {
  if (!renderer_.ready()) return 0;
  switch (static_cast<MeshShape>(shape)) {
    case MeshShape::Box:
      if (!box_) box_ = renderer_.CreateBox({1, 1, 1});
      return box_;
    case MeshShape::Sphere:
      if (!sphere_) sphere_ = renderer_.CreateSphere(0.5f, 16);
      return sphere_;
    case MeshShape::Cylinder:
      if (!cylinder_) cylinder_ = renderer_.CreateCylinder(0.5f, 1.f, 16);
      return cylinder_;
    case MeshShape::Capsule: {
      auto mm = [](float v) { return static_cast<uint64_t>(std::lround(std::max(v, 0.f) * 1000.f)) & 0xffffffffu; };
      // Width and height in whole millimetres, packed into one integer: 0.6 by 1.8 gives 600 in
      // the high half and 1800 in the low half. Sizes that round alike share the capsule made
      // first.
      uint64_t key = mm(size.x) << 32 | mm(size.y);
      auto it = capsules_.find(key);
      if (it != capsules_.end()) return it->second;
      float radius = size.x * 0.5f;
      // The height is at least the diameter, so a capsule asked to be shorter than it is wide
      // becomes a sphere.
      MeshId id = renderer_.CreateCapsule(radius, std::max(size.y, size.x), 16);
      capsules_.emplace(key, id);
      return id;
    }
    default:
      return 0;
  }
}

MeshId SceneRenderer::MeshFor(const MeshRenderer& m) {
  if (!renderer_.ready()) return 0;
  switch (m.shape) {
    case MeshShape::Custom:
      // A custom mesh belongs to whoever made it; it is not cached, so the destructor leaves it
      // alone.
      return m.mesh;
    case MeshShape::Extrusion:
    case MeshShape::Triangles: {
      if (m.geometryKey() == 0) return 0;
      // Components with equal geometry keys share one mesh, so changed geometry shows up only if
      // its key changes too.
      auto it = byKey_.find(m.geometryKey());
      if (it != byKey_.end()) return it->second;
      MeshId id = m.shape == MeshShape::Extrusion ? renderer_.CreateExtrusion(m.outline(), m.depth())
                                                  : renderer_.CreateMesh(m.vertices(), m.indices());
      byKey_.emplace(m.geometryKey(), id);
      return id;
    }
    default:
      return Primitive(static_cast<int>(m.shape), m.size);
  }
}

TextureId SceneRenderer::PictureFor(const std::shared_ptr<const Texture>& pixels) {
  if (!renderer_.ready() || !pixels || pixels->Empty()) return 0;
  auto it = pictures_.find(pixels.get());
  // The map is keyed by raw address, which the allocator may hand out again. The weak reference
  // tells whether the pixels uploaded from there are still the ones alive.
  if (it != pictures_.end() && !it->second.pixels.expired()) return it->second.texture;
  if (it != pictures_.end()) {  // same address, new picture
    renderer_.DestroyTexture(it->second.texture);
    pictures_.erase(it);
  }
  TextureId t = renderer_.CreateTexture(pixels->rgba, pixels->width, pixels->height);
  pictures_[pixels.get()] = {pixels, t};
  return t;
}

// The answer is remembered by name even when it is 0, so an unknown sprite does not ask the
// resolver again on each frame.
TextureId SceneRenderer::SpriteFor(const std::string& name) {
  if (name.empty() || !renderer_.ready()) return 0;
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  TextureId t = spriteResolver_ ? spriteResolver_(name) : 0;
  // The built-in icons serve every name the resolver does not know.
  if (!t && Icons::Has(name)) {
    constexpr int kIconPixels = 128;
    t = renderer_.CreateTexture(Icons::Rasterize(name, kIconPixels), kIconPixels, kIconPixels);
    // Icon textures are made here and so must be destroyed here, unlike the resolver's; this list
    // keeps the two apart.
    iconTextures_.push_back(t);
  }
  sprites_.emplace(name, t);
  return t;
}

void SceneRenderer::DropUnusedPictures() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.pixels.expired()) {
      renderer_.DestroyTexture(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::Fill(Engine& engine, RenderFrame& frame, int width, int height) {
  frame.Clear();
  // Canvases lay out in the drawable's pixels.
  if (width > 0 && height > 0 && (Device::ScreenWidth() != width || Device::ScreenHeight() != height))
    Device::SetScreenSize(width, height);
  Camera* cam = Camera::Main(engine);
  // Without a camera the world is left out, but the loop below still looks for a light and the UI
  // is still added.
  frame.drawWorld = cam != nullptr;
  if (cam) {
    frame.camera = cam->View();
    frame.sky.zenith = cam->skyZenith;
    frame.sky.horizon = cam->skyHorizon;
    frame.sky.ground = cam->skyGround;
    frame.sky.fogStart = cam->fogStart;
    frame.sky.fogEnd = cam->fogEnd;
  }
  // The default light stands unless an enabled one is found; the first in object order wins.
  frame.light = LightSetup{};
  bool haveLight = false;
  for (const auto& o : engine.objects()) {
    if (o->pendingDestroy() || !o->activeInHierarchy()) continue;
    GameObject& g = *o;
    if (!haveLight)
      if (auto* l = g.GetComponent<DirectionalLight>(); l && l->enabled()) {
        frame.light = l->Setup();
        haveLight = true;
      }
    if (!frame.drawWorld) continue;
    // Most objects are widgets: asked once, remembered by the object.
    if (!g.GetComponent<MeshRenderer>() && !g.GetComponent<ParticleEmitter>() && !(drawShapeVisuals && g.GetComponent<ShapeVisual>())) continue;
    // Set even for a disabled MeshRenderer, so switching one off does not bring out the object's
    // ShapeVisual in its place.
    bool hasRenderer = false;
    Mat4 world;
    bool worldKnown = false;
    // Works out the world matrix at most once per object, and not at all when it has only
    // particles.
    auto objectWorld = [&]() -> const Mat4& {
      if (!worldKnown) {
        world = g.transform().LocalToWorld();
        worldKnown = true;
      }
      return world;
    };
    for (const auto& c : g.components()) {
      if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) {
        hasRenderer = true;
        if (!m->enabled()) continue;
        MeshId id = MeshFor(*m);
        if (id) frame.meshes.push_back({id, objectWorld() * m->LocalMatrix(), m->color, m->castShadows});
      } else if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) {
        // The three arrays may differ in length; the shortest decides, so 10 positions with 8
        // sizes give 8 particles. Positions go in as they are, without the object's matrix.
        size_t n = std::min({e->positions.size(), e->colors.size(), e->sizes.size()});
        for (size_t i = 0; i < n; ++i) frame.particles.push_back({e->positions[i], e->sizes[i], e->colors[i]});
      }
    }
    if (drawShapeVisuals && !hasRenderer)
      for (const auto& c : g.components())
        if (auto* v = dynamic_cast<ShapeVisual*>(c.get()); v && v->enabled()) {
          MeshShape s = FromVisual(v->shape);
          MeshId id = Primitive(static_cast<int>(s), v->size);
          Mat4 local = MeshRenderer::PrimitiveMatrix(s, v->size, v->axis, v->offset, v->rotation);
          if (id) frame.meshes.push_back({id, objectWorld() * local, v->color, true});
        }
  }
  AddUi(engine, frame, width, height);
  DropUnusedPictures();
}

void SceneRenderer::BakeGlyphs(const Engine& engine, FontAtlas& fonts) {
  UiLayout layout;
  // The measured size is thrown away; the call is made for its effect on the atlas. The pixel size
  // must be computed as in AddUi, or other glyphs would be prepared than those drawn.
  for (const UiNode& n : layout.Build(engine))
    if (n.text && !n.text->text.empty())
      fonts.Measure(n.text->text, static_cast<float>(n.text->fontSize) * n.pixelsPerUnit, n.text->bold);
}

void SceneRenderer::AddUi(Engine& engine, RenderFrame& frame, int width, int height) {
  UiFocus* focus = engine.FindService<UiFocus>();
  const GameObject* focused = focus && focus->visible() ? focus->focused() : nullptr;
  // A piece parked off the screen (a page slid away, its button still
  // beating) draws nothing, so it stays out of the frame and its key: the
  // window need not put the same picture up again.
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  // Compacts the entries from `from` onwards in place, keeping their order. Earlier nodes' entries
  // were already tested and are not touched.
  auto dropIfOffScreen = [&](size_t from) {
    if (!renderer_.ready()) return;
    size_t keep = from;
    for (size_t i = from; i < frame.ui.size(); ++i)
      if (!UiBatcher::OffScreen(frame.ui[i], renderer_.fonts(), w, h)) frame.ui[keep++] = frame.ui[i];
    frame.ui.resize(keep);
  };
  for (const UiNode& n : layout_.Build(engine)) {
    const size_t first = frame.ui.size();
    Rect r{n.screen.x, n.screen.y, n.screen.w, n.screen.h};
    if (focused && n.object == focused) {
      // The key focus: a bright ring just outside the button, drawn under it.
      const float ring = std::max(4.f, 6.f * n.pixelsPerUnit);
      // Follows the button's own corners, or 18% of the shorter side if they are square. A 200 by
      // 50 button at one pixel per unit gets 9, and with the 6 pixel ring the outer radius is 15.
      float radius = n.image ? n.image->cornerRadius * n.pixelsPerUnit : 0;
      if (radius <= 0) radius = std::min(r.w, r.h) * 0.18f;
      UiDraw& d = frame.AddQuad({r.x - ring, r.y - ring, r.w + 2 * ring, r.h + 2 * ring}, {1, 0.93f, 0.45f, 1},
                                n.sortOrder);
      d.cornerRadius = radius + ring;
    }
    if (n.image && n.image->color.a > 0) {
      const Image& img = *n.image;
      UiDraw& d = frame.AddQuad(r, img.color, n.sortOrder);
      d.color.a *= n.alpha;
      if (img.picture && img.picture->texture && !img.picture->texture->Empty()) {
        const Sprite& sp = *img.picture;
        const Texture& tex = *sp.texture;
        d.texture = PictureFor(sp.texture);
        // From texels to fractions of the texture: a sprite 64 wide at x 128 in a 256 wide texture
        // starts at 0.5 and spans 0.25.
        d.uv = {sp.x / tex.width, sp.y / tex.height, sp.width / tex.width, sp.height / tex.height};
      } else {
        // An explicit id beats the name. If both come to 0 the quad stays, filled with its plain
        // colour.
        d.texture = img.spriteId ? img.spriteId : SpriteFor(img.sprite);
      }
      d.cornerRadius = img.cornerRadius * n.pixelsPerUnit;
      d.fill = img.fillMethod == Image::Fill::Horizontal ? FillMethod::Horizontal
               : img.fillMethod == Image::Fill::Radial   ? FillMethod::Radial360
                                                         : FillMethod::None;
      d.fillAmount = img.fillAmount();
      if (n.button) {
        // Buttons read as raised: a soft top light, rounded corners, and a
        // darker, sunken look while held or when they cannot be used. A
        // picture (a promoted game) keeps its own colours.
        bool plain = !img.picture;
        if (d.texture == 0 && d.cornerRadius <= 0) d.cornerRadius = std::min(r.w, r.h) * 0.18f;
        d.shade = plain ? 0.35f : 0.f;
        if (n.button->pressed()) {
          d.color = Tint(d.color, 0.8f);
          d.shade = plain ? -0.35f : 0.f;
        }
        // Either the button or its node can forbid use. This stacks with the pressed look: 0.8
        // times 0.75 leaves 0.6 of the brightness.
        if (!n.button->interactable || !n.interactable) {
          d.color = Tint(d.color, 0.75f);
          d.color.a *= 0.6f;
        }
      }
    }
    if (n.rawImage && n.rawImage->color.a > 0) {
      TextureId t = n.rawImage->textureId ? n.rawImage->textureId : PictureFor(n.rawImage->pixels);
      // Unlike an image, a raw image with no texture draws nothing.
      if (t) {
        UiDraw& d = frame.AddQuad(r, n.rawImage->color, n.sortOrder);
        d.color.a *= n.alpha;
        d.texture = t;
      }
    }
    if (n.text && !n.text->text.empty() && n.text->color.a > 0) {
      const Text& t = *n.text;
      UiDraw& d = frame.AddText(t.text, r, static_cast<float>(t.fontSize) * n.pixelsPerUnit, t.color, n.sortOrder);
      d.color.a *= n.alpha;
      // The cast relies on the text's alignment values matching those of TextAlign.
      d.align = static_cast<TextAlign>(t.alignment);
      d.bold = t.bold;
      d.wrap = t.wrap;
    }
    dropIfOffScreen(first);
  }
}

}  // namespace bw
