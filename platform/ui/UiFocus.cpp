/*
 * Picks a button by direction and clicks it. Move gathers the buttons that pass UiInput's tap
 * test, scores those ahead and stores the winner; Confirm taps the stored button through UiInput.
 * The stored button can be covered or switched off later, so Move and focused() test it again
 * before relying on it. Without a usable focus, Move takes the button Default chooses and goes no
 * further in that call.
 */
#include "platform/ui/UiFocus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/device/Device.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiInput.hpp"

namespace bw {

std::vector<GameObject*> UiFocus::Touchable() {
  auto& ui = engine_.Service<UiInput>();
  std::vector<GameObject*> out;
  for (const UiNode& n : ui.Layout())
    if (n.button && ui.WhyNotTouchable(*n.object).empty()) out.push_back(n.object);
  return out;
}

// Labels are tried in the order of `preferred`, and an object found by label counts only if it is
// also a candidate. An empty list gives null.
GameObject* UiFocus::Default(const std::vector<GameObject*>& candidates) {
  auto& ui = engine_.Service<UiInput>();
  for (const std::string& label : preferred)
    for (GameObject* o : ui.FindByBinding(label))
      if (std::find(candidates.begin(), candidates.end(), o) != candidates.end()) return o;
  const Vec2 centre{Device::ScreenWidth() * 0.5f, Device::ScreenHeight() * 0.5f};
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* o : candidates) {
    Vec2 c = ui.ScreenRect(*o).Center();
    float d = std::hypot(c.x - centre.x, c.y - centre.y);
    if (d < bestDistance) bestDistance = d, best = o;
  }
  return best;
}

GameObject* UiFocus::Move(Vec2 direction) {
  std::vector<GameObject*> candidates = Touchable();
  GameObject* current = focused_.get();
  if (current && std::find(candidates.begin(), candidates.end(), current) == candidates.end()) current = nullptr;
  visible_ = true;
  if (!current) {
    focused_ = Default(candidates);
    return focused_.get();
  }
  float len = std::hypot(direction.x, direction.y);
  // A zero direction only shows the focus; it also must not reach the division below.
  if (len <= 0) return current;
  const Vec2 d{direction.x / len, direction.y / len};
  auto& ui = engine_.Service<UiInput>();
  const UiRect from = ui.ScreenRect(*current);
  const Vec2 c0 = from.Center();
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (GameObject* o : candidates) {
    if (o == current) continue;
    Vec2 c = ui.ScreenRect(*o).Center();
    Vec2 v{c.x - c0.x, c.y - c0.y};
    float along = v.x * d.x + v.y * d.y;
    // Less than or exactly one pixel ahead counts as level, which also drops buttons that share
    // the current centre.
    if (along <= 1) continue;  // not ahead
    float across = std::abs(v.x * d.y - v.y * d.x);
    // A button beside the row counts as farther: rows and columns come first.
    float score = along + 2.5f * across;
    // Moving right, a button 100 ahead and 40 to the side scores 100 + 2.5 * 40 = 200 and loses to
    // one 180 straight ahead.
    if (score < bestScore) bestScore = score, best = o;
  }
  if (best) focused_ = best;
  return focused_.get();
}

std::string UiFocus::Confirm() {
  GameObject* o = focused();
  if (!o) return "nothing focused";
  return engine_.Service<UiInput>().Tap(*o);
}

// Leaves the stored reference alone when the test fails, so a button covered for a while has the
// focus again once it is uncovered, unless Move chose another meanwhile.
GameObject* UiFocus::focused() {
  GameObject* o = focused_.get();
  if (!o || !engine_.Service<UiInput>().WhyNotTouchable(*o).empty()) return nullptr;
  return o;
}

void UiFocus::OnSceneUnload() { focused_.reset(); }

}  // namespace bw
