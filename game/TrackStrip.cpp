#include "game/TrackStrip.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/ui/Image.hpp"

using namespace bw;

namespace {
constexpr Color kGround{0.93f, 0.90f, 0.80f, 0.85f};
constexpr Color kGate{1.00f, 0.80f, 0.22f, 1};
constexpr Color kFinish{1, 1, 1, 1};
constexpr float kTop = 200.f;     // metres: where the rays start
constexpr float kMargin = 15.f;   // metres shown before the start and past the finish

Image& Mark(Engine& e, RectTransform& parent, const char* name, float left, float width, float height, Color c) {
  GameObject& o = e.CreateObject(name, &parent.transform());
  auto& r = o.AddComponent<RectTransform>();
  r.anchorMin = r.anchorMax = {0, 0};
  r.pivot = {0, 0};
  r.sizeDelta = {width, height};
  r.SetAnchoredPosition({left, 0});
  auto& image = o.AddComponent<Image>();
  image.color = c;
  image.raycastTarget = false;
  return image;
}
}  // namespace

BW_REFLECT(TrackStrip) {
  r.Field<&TrackStrip::area>("area").Field<&TrackStrip::bikeDot>("bikeDot").Field<&TrackStrip::columns>("columns");
}

bool TrackStrip::Build() {
  Engine& e = gameObject().engine();
  GameManager* gm = GameManager::instance.get();
  Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
  GameObject* finish = e.Find("Finish");
  RectTransform* strip = area.get();
  if (!bike || !bike->body || !finish || !strip || columns < 2) return false;
  x0_ = bike->body->position().x - kMargin;
  x1_ = finish->transform().position().x + kMargin;
  if (x1_ <= x0_ + 1) return false;

  // The ground's top along the level: the highest static surface under each column.
  const uint32_t world = PhysicsService::kDefaultRayLayers & ~static_cast<uint32_t>(Layers::Mask({"Motorcycle", "Ragdoll"}));
  PhysicsService& physics = PhysicsService::Of(e);
  std::vector<float> top(columns, NAN);
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < columns; ++i) {
    const float x = x0_ + (x1_ - x0_) * (i + 0.5f) / columns;
    RayResult hit;
    if (physics.CastRay({x, kTop, 0}, {0, -1, 0}, 2 * kTop, &hit, world) && !hit.body &&
        hit.collider && hit.collider->gameObject().CompareTag("Ground")) {
      top[i] = hit.point.y;
      low = std::min(low, hit.point.y);
      high = std::max(high, hit.point.y);
    }
  }
  if (high < low) return false;
  const Vec2 size = strip->sizeDelta;
  const float span = std::max(high - low, 4.f);
  const float w = size.x / columns;
  profile_.assign(columns, 0.f);
  for (int i = 0; i < columns; ++i)
    if (!std::isnan(top[i])) profile_[i] = 0.2f + 0.6f * (top[i] - low) / span;  // NaN: a gap, nothing to ride
  // One mark for each run of columns at one height, on whole units: marks
  // that meet on a pixel edge neither overlap (a see-through colour blended
  // twice shows a seam) nor leave a gap, and a flat stretch is one quad.
  for (int i = 0; i < columns;) {
    int j = i + 1;
    while (j < columns && std::round(profile_[j] * size.y) == std::round(profile_[i] * size.y)) ++j;
    const float left = std::round(i * w), right = std::round(j * w), height = std::round(profile_[i] * size.y);
    if (profile_[i] > 0 && right > left) Mark(e, *strip, "ground", left, right - left, height, kGround);
    i = j;
  }
  auto at = [&](float x) { return (x - x0_) / (x1_ - x0_) * size.x; };
  for (int n = 1;; ++n) {
    GameObject* gate = e.Find("Checkpoint " + std::to_string(n));
    if (!gate) break;
    Mark(e, *strip, "gate", at(gate->transform().position().x) - 1.5f, 3, size.y, kGate);
  }
  Mark(e, *strip, "finish", at(finish->transform().position().x) - 2, 4, size.y, kFinish);
  // Made last, so it is drawn over the marks.
  Image& dot = Mark(e, *strip, "bikeDot", 0, 12, 12, {0.95f, 0.30f, 0.22f, 1});
  dot.cornerRadius = 6;
  auto* r = dot.gameObject().GetComponent<RectTransform>();
  r->pivot = {0.5f, 0.5f};
  bikeDot = r;
  return true;
}

void TrackStrip::OnUpdate() {
  // The level's colliders join the physics world at its first step.
  if (!built_ && ++frames_ >= 2) built_ = Build();
  if (!built_) return;
  GameManager* gm = GameManager::instance.get();
  Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
  RectTransform* dot = bikeDot.get();
  RectTransform* strip = area.get();
  if (!bike || !bike->body || !dot || !strip) return;
  const Vec3 p = bike->body->position();
  const float k = std::clamp((p.x - x0_) / (x1_ - x0_), 0.f, 1.f);
  const int column = std::clamp(static_cast<int>(k * columns), 0, columns - 1);
  const float h = std::max(profile_[column], 0.2f) * strip->sizeDelta.y;
  dot->SetAnchoredPosition({k * strip->sizeDelta.x, h});
}
