/*
 * Builds the opening screen from a band, a name and two wheels at fixed positions, then gives
 * SplashLoader the background and the ad controller's object. The persistent services are built
 * first, so that object can be looked up at the end.
 */
#include "scenes/SplashScene.hpp"

#include "frontend/SplashLoader.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/Services.hpp"
#include "scenes/UiKit.hpp"

using bw::Color;
using bw::GameObject;

void SplashScene::Build(bw::Engine& e) {
  bw::Engine::ConstructionScope scope(e);
  BuildPersistentServices(e);

  GameObject& canvas = UiKit::Canvas(e, "Canvas", 0);
  bw::Transform* c = &canvas.transform();
  GameObject& bg = e.CreateObject("bg", c);
  bg.AddComponent<bw::RectTransform>();
  bg.AddComponent<bw::Image>().color = kBackground;
  bw::Transform* b = &bg.transform();
  // A sunset band behind the name, a wheel on each side.
  UiKit::Panel(e, "Band", b, {{0.5f, 0.5f}, {0, 20}, {4000, 250}}, Color::FromBytes(36, 44, 66));
  // Counted from the centres, the band ends at 20 - 125 = -105 and the stripe covers -112 to -104,
  // overlapping it by one unit so no gap shows.
  UiKit::Panel(e, "Stripe", b, {{0.5f, 0.5f}, {0, -108}, {4000, 8}}, UiKit::kAccent);
  // The wheels' inner edges at 520 - 75 = 445 just clear the 880-wide name, which ends at 440.
  UiKit::Icon(e, "WheelLeft", b, {{0.5f, 0.5f}, {-520, 20}, {150, 150}}, "gear", Color::FromBytes(70, 82, 112));
  UiKit::Icon(e, "WheelRight", b, {{0.5f, 0.5f}, {520, 20}, {150, 150}}, "gear", Color::FromBytes(70, 82, 112));
  UiKit::Label(e, "Name", b, {{0.5f, 0.5f}, {0, 40}, {880, 130}}, "BRINDLEWISP", 108, UiKit::kAccent, true);
  UiKit::Label(e, "Tagline", b, {{0.5f, 0.5f}, {0, -50}, {880, 50}}, "flip it, land it, ride on", 34, UiKit::kSoftText);
  UiKit::Label(e, "Maker", b, {{0.5f, 0}, {0, 50}, {900, 40}}, "a Brindlewisp Games ride", 24, {1, 1, 1, 0.55f});

  auto& splash = e.CreateObject("SplashLoader").AddComponent<SplashLoader>();
  splash.bg = &bg;
  // The ad framework's objects sit under the ad controller's object.
  splash.adsParents = e.Find("JAdController");
}

// The registrar also gets the background colour, the same one the bg image uses.
static const bw::SceneRegistrar kSplash(SplashScene::kSceneName, &SplashScene::Build, SplashScene::kBackground);
