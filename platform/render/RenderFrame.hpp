#pragma once
// A frame as plain data: what the Renderer draws. Filled each frame by the
// scene walk (or by hand in tools and tests); reuse one instance so the
// vectors keep their capacity and a steady frame allocates nothing.
//
// World: metres, right-handed, y up; a camera looks along its local -z.
// UI: pixels of the drawable, origin top-left, y down.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

namespace bw {

using MeshId = uint32_t;     // 0: no mesh
using TextureId = uint32_t;  // 0: plain white

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

struct CameraView {
  Vec3 position{0, 0, 10};
  Quat rotation;        // looks along rotation * (0, 0, -1)
  float fovY = 60;      // vertical field of view, degrees
  float nearZ = 0.3f;   // metres
  float farZ = 1000;    // metres
};

struct LightSetup {
  Vec3 direction{-0.45f, -1.f, -0.55f};  // the way the light travels (need not be unit)
  Color color{1.f, 0.96f, 0.88f};
  float intensity = 1.f;
  Color ambientSky{0.55f, 0.62f, 0.75f};     // light from above
  Color ambientGround{0.35f, 0.32f, 0.28f};  // light bounced from below
  bool shadows = true;
  float shadowDistance = 40;  // metres around the camera's focus that get shadows
};

struct SkySetup {
  Color zenith{0.30f, 0.52f, 0.86f};
  Color horizon{0.80f, 0.88f, 0.96f};
  Color ground{0.55f, 0.56f, 0.55f};
  float fogStart = 60;  // metres; meshes fade into the horizon colour
  float fogEnd = 400;
  bool sun = true;      // a glow where the light comes from
};

struct MeshDraw {
  MeshId mesh = 0;
  Mat4 world;
  Color color;
  bool castShadow = true;
};

struct ParticleDraw {
  Vec3 position;
  float size = 0.2f;  // metres across
  Color color;        // alpha fades it
};

enum class FillMethod : uint8_t {
  None,
  Horizontal,  // grows from the left (or the right with fillFromEnd)
  Vertical,    // grows from the bottom (or the top with fillFromEnd)
  Radial360,   // sweeps clockwise from the top (anticlockwise with fillFromEnd)
};

enum class TextAlign : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class UiKind : uint8_t { Quad, Text };

// One UI element. Items are drawn by sortOrder, then in the order given.
struct UiDraw {
  UiKind kind = UiKind::Quad;
  Rect rect;
  Color color;
  int sortOrder = 0;
  // Quads.
  TextureId texture = 0;
  Rect uv{0, 0, 1, 1};
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;  // 0..1
  bool fillFromEnd = false;
  float cornerRadius = 0;  // pixels
  float softness = 0;      // extra edge blur in pixels (drop shadows)
  float shade = 0;         // -1..1: lighter top and darker bottom when positive
  // Texts. The characters must stay alive until Render returns.
  std::string_view text;
  float fontSize = 24;  // pixels
  TextAlign align = TextAlign::MiddleCenter;
  bool bold = false;
  bool wrap = true;  // break lines at spaces to fit rect.w
};

struct RenderFrame {
  CameraView camera;
  LightSetup light;
  SkySetup sky;
  bool drawWorld = true;  // false: clear to the sky's horizon colour, UI only
  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  std::vector<UiDraw> ui;

  void Clear() {
    meshes.clear();
    particles.clear();
    ui.clear();
  }
  UiDraw& AddQuad(Rect r, Color c, int sortOrder = 0) {
    UiDraw& d = ui.emplace_back();
    d.rect = r;
    d.color = c;
    d.sortOrder = sortOrder;
    return d;
  }
  UiDraw& AddText(std::string_view text, Rect r, float fontSize, Color c, int sortOrder = 0) {
    UiDraw& d = AddQuad(r, c, sortOrder);
    d.kind = UiKind::Text;
    d.text = text;
    d.fontSize = fontSize;
    return d;
  }
};

// What the last Render did.
struct RenderStats {
  int drawCalls = 0;
  int meshesDrawn = 0;   // after frustum culling
  int shadowCasters = 0;
  int particles = 0;
  int uiBatches = 0;
  int triangles = 0;
  int shadowedDraws = 0;  // meshes drawn with the shadow map, inside the shadow rects
  int shadowPixels = 0;   // area of those rects
  int shadowTexelsDrawn = 0;  // of the light's depth map, this frame (all of it, when GL draws it)
  int meshesHidden = 0;   // in view, but wholly behind nearer boxes: not drawn
  int cutPixels = 0;      // screen area left out of draws, behind nearer boxes
};

}  // namespace bw
