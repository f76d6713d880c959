#include "scenes/MenuScene.hpp"

#include "frontend/Menu.hpp"
#include "frontend/Settings.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DirectionalLight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "scenes/Services.hpp"
#include "scenes/UiKit.hpp"

using bw::Color;
using bw::Engine;
using bw::GameObject;
using bw::Vec2;
using bw::Vec3;
using Place = UiKit::Place;

namespace {

// A quiet backdrop: a meadow, a ramp and a few crates under a low sun.
void BuildBackdrop(Engine& e) {
  GameObject& camera = e.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 3.5f, 14});
  camera.transform().LookAt({2, 1, 0});
  camera.AddComponent<bw::Camera>().fieldOfView = 50;

  GameObject& sun = e.CreateObject("Sun");
  sun.transform().SetRotation(bw::Quat::Euler(-40, -35, 0));
  sun.AddComponent<bw::DirectionalLight>();

  auto box = [&](const char* name, Vec3 at, Vec3 size, Color color, float tiltDeg = 0) {
    GameObject& o = e.CreateObject(name);
    o.transform().SetPosition(at);
    o.transform().SetRotation(bw::Quat::AngleAxis(tiltDeg, {0, 0, 1}));
    auto& m = o.AddComponent<bw::MeshRenderer>();
    m.shape = bw::MeshShape::Box;
    m.size = size;
    m.color = color;
  };
  // Deep enough to fade into the fog at the horizon.
  box("Meadow", {0, -0.5f, -150}, {700, 1, 400}, Color::FromBytes(86, 132, 78));
  box("Ramp", {6, 0.8f, -1}, {5, 0.4f, 3}, Color::FromBytes(150, 112, 76), 18);
  box("Crate", {-4, 0.5f, -2}, {1, 1, 1}, Color::FromBytes(176, 124, 60));
  box("Crate", {-2.8f, 0.5f, -2.4f}, {1, 1, 1}, Color::FromBytes(168, 116, 56));
  box("Crate", {-3.4f, 1.5f, -2.2f}, {1, 1, 1}, Color::FromBytes(182, 130, 66));
}

}  // namespace

void MenuScene::Build(Engine& e) {
  Engine::ConstructionScope scope(e);
  BuildPersistentServices(e);
  e.CreateObject("Settings").AddComponent<Settings>();
  BuildBackdrop(e);

  GameObject& menuObject = e.CreateObject("Menu");
  Menu& menu = menuObject.AddComponent<Menu>();
  menu.levelCount = LevelLibrary::Count();

  GameObject& canvas = UiKit::Canvas(e, "Canvas", 0);
  bw::Transform* c = &canvas.transform();
  const Vec2 top{0.5f, 1}, centre{0.5f, 0.5f};
  UiKit::Label(e, "title", c, {top, {0, -120}, {900, 110}}, "BRINDLEWISP", 84, UiKit::kAccent, true);
  UiKit::Label(e, "subtitle", c, {top, {0, -200}, {900, 40}}, "flip it, land it, ride on", 28, UiKit::kText);

  UiKit::Panel(e, "coinsPanel", c, {{1, 1}, {-150, -50}, {240, 64}}, UiKit::kPanel, 18);
  menu.coinsText = &UiKit::Label(e, "coinsText", c, {{1, 1}, {-150, -50}, {220, 60}}, "0", 32, UiKit::kAccent, true);

  GameObject& levelRow = UiKit::Panel(e, "levelRow", c, {centre, {0, -20}, {520, 90}}, UiKit::kPanel, 22);
  bw::Transform* row = &levelRow.transform();
  menu.levelText = &UiKit::Label(e, "levelText", row, {centre, {0, 0}, {300, 80}}, "Level 1", 40, UiKit::kText, true);
  UiKit::ButtonAt(e, "prevLevelBtn", row, {{0, 0.5f}, {50, 0}, {80, 70}}, "<", UiKit::kMuted, menu, "OnLevelStep",
                  {bw::Value(-1)});
  UiKit::ButtonAt(e, "nextLevelBtn", row, {{1, 0.5f}, {-50, 0}, {80, 70}}, ">", UiKit::kMuted, menu, "OnLevelStep",
                  {bw::Value(1)});

  UiKit::ButtonAt(e, "playBtn", c, {centre, {0, -150}, {360, 100}}, "PLAY", UiKit::kGo, menu, "OnPlay");
}

static const bw::SceneRegistrar kMenu(MenuScene::kSceneName, &MenuScene::Build);
