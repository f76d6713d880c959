#pragma once
// A touchable element. What it does is a list of bindings to operations of
// the game's classes, each with a readable label (`PopUpManager.ButtonStarClick(4)`),
// so scripts and the automation driver can find and tap it by what it does.
//
// A click fires when a touch that went down on the button lifts over it. Hold
// buttons (riding controls) also have press and release bindings: press when
// the first finger goes down on it, release when the last one lifts (or the
// button stops being touchable while held). Touches reach buttons through
// UiInput; the button's rectangle is its RectTransform.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Reflect.hpp"

namespace bw {

class Button : public Component {
  BW_CLASS(Button)
 public:
  bool interactable = true;

  std::vector<Binding> onClick;
  std::vector<Binding> onPress;
  std::vector<Binding> onRelease;

  void AddListener(Binding b) { onClick.push_back(std::move(b)); }
  void AddListener(Component& target, std::string method, std::vector<Value> args = {}) {
    onClick.push_back({Ref<Component>(target), std::move(method), std::move(args)});
  }
  void RemoveAllListeners() { onClick.clear(); }
  void AddPressListener(Component& target, std::string method, std::vector<Value> args = {}) {
    onPress.push_back({Ref<Component>(target), std::move(method), std::move(args)});
  }
  void AddReleaseListener(Component& target, std::string method, std::vector<Value> args = {}) {
    onRelease.push_back({Ref<Component>(target), std::move(method), std::move(args)});
  }

  // True while at least one finger (or the driver) holds it; for the renderer.
  bool pressed() const { return holds_ > 0; }
  // Whether any of its bindings has this label.
  bool HasBinding(std::string_view label) const;
  // The labels of all its bindings, clicks first.
  std::vector<std::string> BindingLabels() const;

  // Called by UiInput: the listeners run on a copy, so a listener may change
  // the lists.
  void Click();
  void Hold();
  void LetGo();

 private:
  int holds_ = 0;
};

}  // namespace bw
