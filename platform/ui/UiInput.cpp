/*
 * Turns finger events and driver calls into Hold, LetGo and Click on buttons. Both ways in test
 * positions with HitTest, which rebuilds the layout before searching it, so no decision rests on
 * positions from an earlier frame. Each finger is an entry in fingers_ that remembers its button
 * from down to lift; driver entries share the list and are told apart by their flag. Button calls
 * can run game code, so an entry is added before Hold and taken out before Lift.
 */
#include "platform/ui/UiInput.hpp"

#include <algorithm>
#include <utility>

#include "platform/device/Device.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/UiFocus.hpp"

namespace bw {

namespace {

bool TakesTouches(const UiNode& n) {
  return n.button || (n.image && n.image->raycastTarget) || (n.rawImage && n.rawImage->raycastTarget);
}

// Climbs from `o` itself and takes the first enabled button, interactable or not. A
// non-interactable button therefore still receives the hit and shields what lies behind it.
Button* ButtonAbove(GameObject& o) {
  for (Transform* t = &o.transform(); t; t = t->parent()) {
    if (Button* b = t->gameObject().GetComponent<Button>(); b && b->enabled()) return b;
    // A nested canvas does not end the climb, since the button may sit outside it; only a canvas
    // with no parent canvas does.
    if (t->gameObject().GetComponent<Canvas>() && !t->gameObject().GetComponent<Canvas>()->ParentCanvas()) break;
  }
  return nullptr;
}

// The nearest enabled canvas group above `o` that lets touches through.
const GameObject* PassingGroup(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return &t->gameObject();
  return nullptr;
}

}  // namespace

// Covers the button's state only, not where it is or what covers it. That takes a hit test, so
// PointerDown and Lift use both.
bool UiInput::Touchable(const Button& b) {
  const GameObject& o = b.gameObject();
  return b.enabled() && o.activeInHierarchy() && !o.pendingDestroy() && b.interactable &&
         CanvasGroup::InteractableAt(o) && CanvasGroup::BlocksRaycastsAt(o);
}

UiInput::Hit UiInput::HitTest(Vec2 p) {
  layout_.Build(engine_);
  return HitTestBuilt(p);
}

// Expects layout_ to be built already. The list runs back to front, so walking it in reverse meets
// the topmost element first and the first match ends the search.
UiInput::Hit UiInput::HitTestBuilt(Vec2 p) const {
  UiRect screen{0, 0, static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
  if (!screen.Contains(p)) return {};  // elements beyond the edge are out of reach
  const auto& nodes = layout_.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->blocksRaycasts || !TakesTouches(*it) || !it->screen.Contains(p)) continue;
    return {it->object, ButtonAbove(*it->object)};
  }
  return {};
}

// The order of the checks decides which reason is given when several apply. The layout is rebuilt
// only for a button that has passed all the cheaper ones.
std::string UiInput::WhyNotTouchable(GameObject& o) {
  Button* b = o.GetComponent<Button>();
  if (!b) return "not a button";
  if (!o.activeInHierarchy() || o.pendingDestroy() || !b->enabled()) return "not active";
  Canvas* root = UiLayout::RootCanvasOf(o);
  if (!root) return "not on a canvas";
  for (Transform* t = &o.transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled())
      return "not active (canvas " + t->gameObject().Path() + " is off)";
  if (!b->interactable || !CanvasGroup::InteractableAt(o)) return "not interactable";
  if (const GameObject* g = PassingGroup(o)) return "touches pass through " + g->Path();
  UiRect r = ScreenRect(o);
  Vec2 c = r.Center();
  UiRect screen{0, 0, static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
  // Only the centre counts: on a screen 1080 wide, a button from x 1000 to 1200 has its centre at
  // 1100 and is off screen, though part of it shows.
  if (r.Empty() || !screen.Contains(c)) return "off screen";
  Hit h = HitTest(c);
  // Buttons are compared, not objects, because the element hit may be an image inside this button.
  if (h.button == b) return "";
  if (h.object) return "blocked by " + (h.button ? h.button->gameObject().Path() : h.object->Path());
  return "off screen";
}

std::string UiInput::Tap(GameObject& o) {
  std::string why = WhyNotTouchable(o);
  if (!why.empty()) return why;
  Button& b = *o.GetComponent<Button>();
  touchInUse_ = true;
  Ref<Button> keep(b);  // a listener may destroy it
  b.Hold();
  // Hold and LetGo can each run listeners, so `keep` is tested again before each later call.
  if (keep) keep->LetGo();
  if (keep) keep->Click();
  return "";
}

std::string UiInput::Press(GameObject& o) {
  std::string why = WhyNotTouchable(o);
  if (!why.empty()) return why;
  Button* b = o.GetComponent<Button>();
  for (const Finger& f : fingers_)
    if (f.driver && f.button.get() == b) return "";  // already held
  // The id -1 cannot clash with a real finger's, since the pointer methods skip driver entries
  // when they search by id.
  fingers_.push_back({-1, true, Ref<Button>(b), ScreenRect(o).Center()});
  touchInUse_ = true;
  b->Hold();
  return "";
}

std::string UiInput::Release(GameObject& o) {
  Button* b = o.GetComponent<Button>();
  if (!b) return "not a button";
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.driver && f.button.get() == b; });
  if (it == fingers_.end()) return "not pressed";
  Finger f = *it;
  fingers_.erase(it);
  // The button may have moved since Press, so the lift happens at its present centre. If something
  // covers it by now, it is released without a click.
  f.position = ScreenRect(o).Center();
  Lift(f, true);
  return "";
}

std::vector<GameObject*> UiInput::FindByBinding(std::string_view label) const {
  std::vector<GameObject*> active, inactive;
  for (const auto& up : engine_.objects()) {
    if (up->pendingDestroy()) continue;
    for (Button* b : up->GetComponents<Button>())
      if (b->HasBinding(label)) {
        (up->activeInHierarchy() ? active : inactive).push_back(up.get());
        // One match is enough, so an object with two matching buttons is listed once.
        break;
      }
  }
  active.insert(active.end(), inactive.begin(), inactive.end());
  return active;
}

void UiInput::PointerDown(int id, Vec2 p) {
  auto old = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return !f.driver && f.id == id; });
  if (old != fingers_.end()) {  // a lost lift: let go without a click
    Finger f = *old;
    fingers_.erase(old);
    Lift(f, false);
  }
  touchInUse_ = true;
  // A finger on the screen takes over from the keys: the focus ring goes.
  if (UiFocus* focus = engine_.FindService<UiFocus>()) focus->Hide();
  Hit h = HitTest(p);
  Finger f{id, false, nullptr, p};
  // A finger that finds no button to hold is stored all the same: it counts in pointersDown, and
  // sliding onto a button later does not press it.
  if (h.button && Touchable(*h.button)) f.button = Ref<Button>(h.button);
  fingers_.push_back(f);
  if (Button* b = f.button.get()) b->Hold();
}

void UiInput::PointerMove(int id, Vec2 p) {
  for (Finger& f : fingers_)
    if (!f.driver && f.id == id) f.position = p;
}

void UiInput::PointerUp(int id, Vec2 p) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return !f.driver && f.id == id; });
  // A lift without an entry is normal: a scene unload or lost focus empties the list while fingers
  // may still be down.
  if (it == fingers_.end()) return;
  Finger f = *it;
  fingers_.erase(it);
  f.position = p;
  Lift(f, true);
}

void UiInput::Lift(Finger f, bool overPosition) {
  Button* b = f.button.get();
  if (!b) return;
  Ref<Button> keep(b);
  // The release comes first, so it happens with or without a click. Its listeners may destroy,
  // disable or move the button, so everything is checked again afterwards, against a new layout.
  b->LetGo();
  if (!overPosition || !keep || !Touchable(*keep)) return;
  if (HitTest(f.position).button == keep.get()) keep->Click();
}

UiRect UiInput::ScreenRect(const GameObject& o) const {
  UiRect r;
  UiLayout::ScreenRectOf(o, r);
  return r;
}

void UiInput::OnRender() {
  for (Finger& f : fingers_) {
    Button* b = f.button.get();
    if (b && !Touchable(*b)) {
      // Cleared before LetGo, so the finger no longer holds the button while release bindings run.
      // A real finger keeps its entry until it lifts, and then clicks nothing.
      f.button = nullptr;
      b->LetGo();
    }
  }
  // A finger the driver held on a button that is gone has nothing left to lift.
  std::erase_if(fingers_, [](const Finger& f) { return f.driver && !f.button; });
}

void UiInput::OnSceneUnload() { fingers_.clear(); }

void UiInput::OnFocus(bool focused) {
  if (focused) return;
  // Release bindings may run game code; it sees no finger left.
  for (const Finger& f : std::exchange(fingers_, {})) Lift(f, false);
}

}  // namespace bw
