#include "scenes/MenuScene.hpp"

#include "frontend/DailyRewards.hpp"
#include "frontend/Menu.hpp"
#include "frontend/MenuCamera.hpp"
#include "frontend/PopUpManager.hpp"
#include "frontend/Settings.hpp"
#include "frontend/Turntable.hpp"
#include "game/BikeFactory.hpp"
#include "game/LevelLibrary.hpp"
#include "progress/GameData.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DirectionalLight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "scenes/DisplayModel.hpp"
#include "scenes/GarageCatalog.hpp"
#include "scenes/MenuPages.hpp"
#include "scenes/Services.hpp"
#include "scenes/UiKit.hpp"

using bw::Color;
using bw::Engine;
using bw::GameObject;
using bw::Vec3;

namespace {

// Where the garage's turning stand is: off to the right of the meadow the
// main page looks at, so the camera glides over to it.
constexpr Vec3 kStand{24, 0, 14};
constexpr float kStandTop = 0.32f;

GameObject& Box(Engine& e, const char* name, Vec3 at, Vec3 size, Color color, float tiltDeg = 0) {
  GameObject& o = e.CreateObject(name);
  o.transform().SetPosition(at);
  o.transform().SetRotation(bw::Quat::AngleAxis(tiltDeg, {0, 0, 1}));
  auto& m = o.AddComponent<bw::MeshRenderer>();
  m.shape = bw::MeshShape::Box;
  m.size = size;
  m.color = color;
  return o;
}

GameObject& Cylinder(Engine& e, const char* name, Vec3 at, float diameter, float height, Color color) {
  GameObject& o = e.CreateObject(name);
  o.transform().SetPosition(at);
  auto& m = o.AddComponent<bw::MeshRenderer>();
  m.shape = bw::MeshShape::Cylinder;
  m.size = {diameter, height, diameter};
  m.color = color;
  return o;
}

// A quiet backdrop: a meadow, a ramp and a few crates under a low sun, and
// the garage stand with a board behind it.
void BuildBackdrop(Engine& e) {
  GameObject& sun = e.CreateObject("Sun");
  sun.transform().SetRotation(bw::Quat::Euler(-40, -35, 0));
  sun.AddComponent<bw::DirectionalLight>();

  // Deep enough to fade into the fog at the horizon.
  Box(e, "Meadow", {0, -0.5f, -150}, {700, 1, 400}, Color::FromBytes(86, 132, 78));
  Box(e, "Ramp", {6, 0.8f, -1}, {5, 0.4f, 3}, Color::FromBytes(150, 112, 76), 18);
  Box(e, "Crate", {-4, 0.5f, -2}, {1, 1, 1}, Color::FromBytes(176, 124, 60));
  Box(e, "Crate", {-2.8f, 0.5f, -2.4f}, {1, 1, 1}, Color::FromBytes(168, 116, 56));
  Box(e, "Crate", {-3.4f, 1.5f, -2.2f}, {1, 1, 1}, Color::FromBytes(182, 130, 66));

  Cylinder(e, "PodiumBase", kStand + Vec3{0, 0.1f, 0}, 3.0f, 0.2f, Color::FromBytes(58, 62, 74));
  Cylinder(e, "Podium", kStand + Vec3{0, 0.22f, 0}, 2.6f, 0.2f, Color::FromBytes(112, 118, 134));
  // Wide enough to fill a 21:9 view from the garage's cameras (the meadow's
  // ramp and the parked bike stay behind it), and short of the main view's
  // right edge.
  const Vec3 board = kStand + Vec3{1, 0, -5.5f};
  Box(e, "GarageBoard", board + Vec3{0, 2.6f, 0}, {30, 5.2f, 0.3f}, Color::FromBytes(44, 52, 72));
  Box(e, "GarageStripe", board + Vec3{0, 4.3f, 0.2f}, {30, 0.35f, 0.1f}, Color::FromBytes(250, 158, 31));
  Box(e, "GarageStripeLow", board + Vec3{0, 0.9f, 0.2f}, {30, 0.2f, 0.1f}, Color::FromBytes(250, 158, 31));
}

// The menu camera and its three views.
void BuildCamera(Engine& e, Menu& menu) {
  GameObject& camera = e.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<bw::Camera>().fieldOfView = 50;
  auto& anim = camera.AddComponent<bw::Animator>();
  anim.SetEnabled(false);  // the garage switches it on
  anim.SetFloat("Cam", 0);
  auto& views = camera.AddComponent<MenuCamera>();
  views.camAnim = &anim;
  views.views[0] = {{0, 3.5f, 14}, {2, 1, 0}};
  views.views[1] = {kStand + Vec3{0.3f, 1.9f, 5.0f}, kStand + Vec3{0, 0.6f, 0}};
  views.views[2] = {kStand + Vec3{0.2f, 2.4f, 4.0f}, kStand + Vec3{0, 1.05f, 0}};
  camera.transform().SetPosition(views.views[0].position);
  camera.transform().LookAt(views.views[0].lookAt);
  menu.camAnim = &anim;
}

// Display models of every bike and every rider figure on the turning stand.
void BuildStand(Engine& e, Menu& menu, const GarageCatalog& garage) {
  GameObject& stand = e.CreateObject("Stand");
  stand.transform().SetPosition(kStand + Vec3{0, kStandTop, 0});
  stand.transform().SetRotation(bw::Quat::AngleAxis(-35, {0, 1, 0}));
  stand.AddComponent<Turntable>();
  bw::Transform* s = &stand.transform();
  menu.bikes.assign(1, {});
  menu.gost.assign(garage.ghostCount() + 1, {});
  for (int n = 1; n <= garage.bikeCount(); ++n) {
    DisplayModel m = DisplayModel::FromTemplate(e, n, s);
    menu.bikes.push_back(m.bike);
    // Each figure once, from the first bike that carries it.
    for (size_t r = 1; r < m.riders.size(); ++r) {
      if (!m.riders[r]) continue;
      if (r < menu.gost.size() && !menu.gost[r]) menu.gost[r] = m.riders[r];
      else e.Destroy(*m.riders[r]);
    }
  }
}

// The player's own bike and rider, parked on the meadow the main page shows:
// still, so the main page stays a still picture.
void BuildParkedBike(Engine& e) {
  GameObject& parked = e.CreateObject("ParkedBike");
  parked.transform().SetPosition({1.4f, 0, -0.6f});
  parked.transform().SetRotation(bw::Quat::AngleAxis(-18, {0, 1, 0}));
  parked.transform().SetLocalScale({1.35f, 1.35f, 1.35f});
  int bike = GameData::GetBikeNo(), rider = GameData::GetPlayerNo();
  if (bike < 1 || bike > BikeFactory::BikeCount()) bike = 1;
  DisplayModel m = DisplayModel::FromTemplate(e, bike, &parked.transform());
  if (m.bike) m.bike->SetActive(true);
  for (size_t r = 1; r < m.riders.size(); ++r)
    if (m.riders[r]) {
      if (static_cast<int>(r) == rider || (rider >= static_cast<int>(m.riders.size()) && r == 1)) m.riders[r]->SetActive(true);
      else e.Destroy(*m.riders[r]);
    }
}

}  // namespace

void MenuScene::Build(Engine& e) {
  Engine::ConstructionScope scope(e);
  BuildPersistentServices(e);
  Settings& settings = e.CreateObject("Settings").AddComponent<Settings>();
  PopUpManager& popUps = e.CreateObject("PopUpManager").AddComponent<PopUpManager>();
  Menu& menu = e.CreateObject("Menu").AddComponent<Menu>();

  const GarageCatalog garage = GarageCatalog::Load();
  BuildBackdrop(e);
  BuildParkedBike(e);
  BuildCamera(e, menu);
  BuildStand(e, menu, garage);

  GameObject& canvas = UiKit::Canvas(e, "Canvas", 0);
  bw::Transform* c = &canvas.transform();
  MenuPages::Main(e, c, menu);
  MenuPages::Levels(e, c, menu, LevelLibrary::Count());
  MenuPages::Bikes(e, c, menu, garage);
  MenuPages::Ghosts(e, c, menu, garage);
  MenuPages::CoinBar(e, c, menu);
  MenuPages::SettingsPage(e, c, menu, settings);
  // The daily rewards choose the first page, so they come once every page exists.
  DailyRewards& rewards = e.CreateObject("DailyRewards").AddComponent<DailyRewards>();
  MenuPages::Rewards(e, c, menu, rewards);
  MenuPages::PopUps(e, c, popUps);
  MenuPages::Loading(e, c, menu);
}

static const bw::SceneRegistrar kMenu(MenuScene::kSceneName, &MenuScene::Build);
