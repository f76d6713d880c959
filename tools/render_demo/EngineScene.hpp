/*
 * Fills an engine with a camera, a sun, a few solid shapes, a bike and a small UI, so that the
 * scene walk has something of each kind to draw. Local helpers create an object, place it and
 * attach its component. The UI part builds parents before children, because a widget needs its
 * parent's transform when it is created. Nothing is drawn here: the caller advances the engine and
 * has the scene walk fill a frame from it.
 */
#pragma once
// The test scene again, built from engine objects and components: what the
// scene walk (SceneRenderer) turns into a frame.
#include "platform/core/Engine.hpp"
#include "platform/render/ShapeVisual.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DirectionalLight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bw::demo {

// Adds to whatever the engine already holds, so call it once per engine; a second call would
// create the objects again.
inline void BuildEngineScene(Engine& e) {
  GameObject& cam = e.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().fieldOfView = 50;
  cam.transform().SetPosition({4, 2.6f, 11});
  cam.transform().LookAt({4, 1, 0});
  GameObject& sun = e.CreateObject("Sun");
  sun.AddComponent<DirectionalLight>();
  // The sun's direction is given as a rotation looking along the light, the same direction that
  // DemoScene writes into its frame.
  sun.transform().SetRotation(Quat::LookRotation({-0.55f, -1.f, -0.35f}));

  // Returns the renderer so that the caller can change what the helper does not cover, such as the
  // ground's shadow casting or the ramp's outline.
  auto part = [&](const char* name, Vec3 p, MeshShape s, Vec3 size, Color c) -> MeshRenderer& {
    GameObject& o = e.CreateObject(name);
    o.transform().SetPosition(p);
    auto& m = o.AddComponent<MeshRenderer>();
    m.shape = s;
    m.size = size;
    m.color = c;
    return m;
  };
  part("Ground", {40, -0.5f, -60}, MeshShape::Box, {400, 1, 140}, Color::FromBytes(112, 150, 84)).castShadows = false;
  part("Ramp", {8, 0, 0}, MeshShape::Box, {1, 1, 1}, Color::FromBytes(214, 126, 58))
      .SetExtrusion({{0, 0}, {7, 0}, {7, 2.4f}, {5.5f, 2.2f}, {4, 1.6f}, {2.5f, 0.9f}, {1.2f, 0.35f}}, 5);
  part("Crate", {2, 0.5f, -1.5f}, MeshShape::Box, {1, 1, 1}, Color::FromBytes(196, 148, 86));
  // Bike parts as the physics layer describes them.
  auto visual = [&](const char* name, Vec3 p, VisualShape s, Vec3 size, int axis, Color c) {
    GameObject& o = e.CreateObject(name);
    o.transform().SetPosition(p);
    auto& v = o.AddComponent<ShapeVisual>();
    v.shape = s;
    v.size = size;
    v.axis = axis;
    v.color = c;
  };
  visual("BackWheel", {3.2f, 0.36f, 0}, VisualShape::Cylinder, {0.72f, 0.16f, 0}, 2, Color::FromBytes(38, 38, 42));
  visual("FrontWheel", {4.8f, 0.36f, 0}, VisualShape::Cylinder, {0.72f, 0.16f, 0}, 2, Color::FromBytes(38, 38, 42));
  visual("Body", {4, 0.8f, 0}, VisualShape::Box, {1.2f, 0.28f, 0.26f}, 1, Color::FromBytes(228, 62, 48));
  visual("Rider", {3.95f, 1.35f, 0}, VisualShape::Capsule, {0.3f, 0.7f, 0}, 1, Color::FromBytes(40, 70, 150));
  visual("Head", {4.1f, 1.85f, 0}, VisualShape::Sphere, {0.34f, 0, 0}, 1, Color::FromBytes(250, 210, 40));

  GameObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // The anchor is a fraction of the parent with y upwards, and pos is the offset from it: {0, 1}
  // with {150, -52} lies right of and below the top left corner.
  auto widget = [&](const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) -> GameObject& {
    GameObject& o = e.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchor(anchor, size);
    rt.SetAnchoredPosition(pos);
    return o;
  };
  auto label = [&](GameObject& parent, const char* text, int size, Color c) {
    GameObject& o = widget("Text", parent.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Stretch replaces the zero size given above, so the text area follows its parent's size.
    o.GetComponent<RectTransform>()->Stretch();
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = c;
    t.bold = true;
  };
  GameObject& score = widget("Score", canvas.transform(), {0, 1}, {150, -52}, {250, 64});
  auto& si = score.AddComponent<Image>();
  si.color = Color::FromBytes(24, 28, 40, 215);
  si.cornerRadius = 18;
  label(score, "12450", 30, Color(1, 1, 1));
  const char* names[] = {"Brake", "Go"};
  const Color colours[] = {Color::FromBytes(230, 80, 70), Color::FromBytes(80, 200, 100)};
  for (int i = 0; i < 2; ++i) {
    // Offsets of -240 and -100 from the bottom right corner put the 120 wide buttons 140 apart,
    // leaving a gap of 20.
    GameObject& b = widget(names[i], canvas.transform(), {1, 0}, {-240.f + i * 140, 100}, {120, 120});
    b.AddComponent<Image>().color = colours[i];
    b.AddComponent<Button>();
    label(b, names[i], 26, Color(1, 1, 1));
  }
  GameObject& bar = widget("Progress", canvas.transform(), {0.5f, 1}, {0, -40}, {300, 16});
  auto& bi = bar.AddComponent<Image>();
  bi.color = Color::FromBytes(96, 220, 110);
  bi.cornerRadius = 8;
  bi.fillMethod = Image::Fill::Horizontal;
  bi.SetFillAmount(0.6f);
}

}  // namespace bw::demo
