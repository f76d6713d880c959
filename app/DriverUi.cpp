/*
 * Passes the driver's taps, holds and button lookups on to the UiInput service and its keys to the
 * ControlRouter, and reads widget state into the JSON answer. It keeps no state. The actions
 * return an empty string on success and the reason otherwise.
 */
#include "app/DriverUi.hpp"

#include "app/ControlRouter.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/input/Keys.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiInput.hpp"

namespace DriverUi {

std::vector<bw::GameObject*> FindByBinding(bw::Engine& e, const std::string& label) {
  return e.Service<bw::UiInput>().FindByBinding(label);
}

std::string Tap(bw::Engine& e, bw::GameObject& o) { return e.Service<bw::UiInput>().Tap(o); }
std::string Press(bw::Engine& e, bw::GameObject& o) { return e.Service<bw::UiInput>().Press(o); }
std::string Release(bw::Engine& e, bw::GameObject& o) { return e.Service<bw::UiInput>().Release(o); }

std::string Key(bw::Engine& e, const std::string& name, bool down) {
  bw::Key k = bw::KeyFromName(name);
  if (k == bw::Key::Unknown) return "unknown key " + name;
  auto& router = e.Service<ControlRouter>();
  // Each key command is an input frame of its own. Apply must come after SetKey, as it compares
  // the held controls with those of its last call; running it here makes buttons react without
  // waiting for a step. Success means the key was known, not that a button took it.
  router.input().BeginFrame();
  router.input().SetKey(k, down);
  router.Apply();
  return "";
}

void Describe(bw::Engine& e, bw::GameObject& o, nlohmann::json& a) {
  // The object's own text wins; otherwise one from its children is used, as a button's label often
  // sits on a child.
  if (auto* t = o.GetComponent<bw::Text>()) a["text"] = t->text;
  else if (auto* t = o.GetComponentInChildren<bw::Text>(true)) a["text"] = t->text;
  if (auto* b = o.GetComponent<bw::Button>()) {
    // Both the button's own switch and the canvas groups around it must allow use.
    a["interactable"] = b->interactable && bw::CanvasGroup::InteractableAt(o);
    a["bindings"] = b->BindingLabels();
    a["pressed"] = b->pressed();
    std::string why = e.Service<bw::UiInput>().WhyNotTouchable(o);
    a["touchable"] = why.empty();
    if (!why.empty()) a["why"] = why;
  }
  if (auto* img = o.GetComponent<bw::Image>()) {
    a["fill"] = img->fillAmount();
    a["color"] = {img->color.r, img->color.g, img->color.b, img->color.a};
  }
  a["alpha"] = bw::CanvasGroup::AlphaAt(o);
  int sw = bw::Device::ScreenWidth(), sh = bw::Device::ScreenHeight();
  a["screen"] = {sw, sh};
  // UI objects answer their laid-out rectangle; world objects where the main
  // camera shows them (z: metres in front of it, negative behind).
  bw::UiRect r = e.Service<bw::UiInput>().ScreenRect(o);
  // An empty rectangle means the object has no place in the UI layout. With no main camera either,
  // the answer has neither "rect" nor "screenPoint".
  if (!r.Empty()) {
    a["rect"] = {r.x, r.y, r.w, r.h};
  } else if (const bw::Camera* cam = bw::Camera::Main(e)) {
    bw::Vec3 p = cam->WorldToScreenPoint(o.transform().position(), sw, sh);
    a["screenPoint"] = {p.x, p.y, p.z};
  }
}

}  // namespace DriverUi
