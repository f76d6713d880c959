#pragma once
// Keyboard and gamepad focus on the UI, as a service of the engine:
// engine.Service<bw::UiFocus>(). Arrow keys (or the pad's d-pad and stick)
// move the focus to the nearest button that a touch could click in that
// direction on the screen; Enter (or the pad's confirm button) clicks it
// through the same path a touch takes. The renderer rings the focused
// button while the focus is visible; a touch hides it again.
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Math.hpp"

namespace bw {

class UiFocus : public EngineService {
 public:
  explicit UiFocus(Engine& engine) : engine_(engine) {}

  // Moves the focus along `direction` (screen pixels: x right, y down) to the
  // touchable button whose centre lies closest ahead, favouring ones in line.
  // With nothing focused, or when the focused button can no longer be
  // touched, it focuses the first touchable button bound to one of
  // `preferred`, else the one nearest the screen's centre. Shows the focus.
  // Null when no button can be touched.
  GameObject* Move(Vec2 direction);
  // Clicks the focused button as a tap would: "" when it did, else why not
  // ("nothing focused" when no touchable button has the focus).
  std::string Confirm();

  // The focused button while a touch could still click it, else null.
  GameObject* focused();
  bool visible() const { return visible_; }
  void Show() { visible_ = true; }
  void Hide() { visible_ = false; }

  // Binding labels that take the focus first on a page (a page's main action).
  std::vector<std::string> preferred;

  void OnSceneUnload() override;

 private:
  std::vector<GameObject*> Touchable();
  GameObject* Default(const std::vector<GameObject*>& candidates);

  Engine& engine_;
  Ref<GameObject> focused_;
  bool visible_ = false;
};

}  // namespace bw
