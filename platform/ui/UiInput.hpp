#pragma once
// Touches on the UI, as a service of the engine: engine.Service<bw::UiInput>().
//
// A touch goes to the topmost element under it that takes touches: a button,
// or an image with raycastTarget set (which stops the touch: a panel in
// front of a button shields it). Topmost means the highest canvas sort order,
// then the later in hierarchy order. Elements inside a canvas group that does
// not block raycasts take no touches, so touches pass through them. A touch
// that lands on an image inside a button goes to that button. A button gets
// the touch only while it is interactable (it and every canvas group above).
//
// Each finger holds the button it went down on; a click fires when it lifts
// over the same button. A held button that becomes inactive or
// non-interactable is let go (release bindings, no click) at the end of the
// frame's update, and so is every held button when the application loses
// focus (no finger stays on a screen that another app has).
//
// The automation driver taps buttons through exactly the same test, at the
// button's centre, and gets the reason when a touch there would not click it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/ui/UiLayout.hpp"

namespace bw {

class UiInput : public EngineService {
 public:
  explicit UiInput(Engine& engine) : engine_(engine) {}

  // Clicks `button` as a touch at its centre would (press, release, click).
  // "" on success; else why not: "not a button", "not active", "not on a
  // canvas", "not interactable", "touches pass through <group path>",
  // "off screen", "blocked by <path>".
  std::string Tap(GameObject& button);
  // Holds / lets go of a button as a finger would (riding controls).
  // Release answers "not pressed" when the driver does not hold it.
  std::string Press(GameObject& button);
  std::string Release(GameObject& button);
  // The reason Tap would give, without touching anything.
  std::string WhyNotTouchable(GameObject& button);

  // Objects with a button carrying a binding of this label (`Menu.OnPlay`,
  // `Menu.OnLevelClick(3)`), active ones first, each group in creation order.
  std::vector<GameObject*> FindByBinding(std::string_view label) const;

  // Real touches: `id` tells fingers apart, positions in screen pixels.
  void PointerDown(int id, Vec2 screenPx);
  void PointerMove(int id, Vec2 screenPx);
  void PointerUp(int id, Vec2 screenPx);
  int pointersDown() const { return static_cast<int>(fingers_.size()); }

  // Whether touches (and the driver's taps and presses, which stand for
  // them) came last, or keys and gamepads (their router says so after it
  // has pressed their buttons). True until keys are used.
  bool touchInUse() const { return touchInUse_; }
  void NoteKeysInUse() { touchInUse_ = false; }

  struct Hit {
    GameObject* object = nullptr;  // what the touch reached (null: nothing)
    Button* button = nullptr;      // the button it goes to, if any
  };
  Hit HitTest(Vec2 screenPx);

  // Screen pixels, origin top-left, y down; empty when no canvas is above.
  UiRect ScreenRect(const GameObject& o) const;
  // A fresh layout of everything on screen (the renderer's list).
  const std::vector<UiNode>& Layout() { return layout_.Build(engine_); }

  void OnRender() override;
  void OnSceneUnload() override;
  void OnFocus(bool focused) override;

 private:
  struct Finger {
    int id;
    bool driver;  // held through Press(), not a real touch
    Ref<Button> button;
    Vec2 position;
  };
  static bool Touchable(const Button& b);
  Hit HitTestBuilt(Vec2 screenPx) const;
  void Lift(Finger f, bool overPosition);

  Engine& engine_;
  UiLayout layout_;
  std::vector<Finger> fingers_;
  bool touchInUse_ = true;
};

}  // namespace bw
