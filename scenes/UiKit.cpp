#include "scenes/UiKit.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

constexpr float kButtonCorner = 18;  // reference units
constexpr int kCaptionSize = 30;

bw::RectTransform& Rect(bw::GameObject& o, const UiKit::Place& at) {
  auto& r = o.AddComponent<bw::RectTransform>();
  r.SetAnchor(at.anchor, at.size);
  r.SetAnchoredPosition(at.position);
  return r;
}

}  // namespace

bw::GameObject& UiKit::Canvas(bw::Engine& e, const std::string& name, int sortOrder) {
  bw::GameObject& o = e.CreateObject(name);
  auto& c = o.AddComponent<bw::Canvas>();
  c.referenceWidth = 1280;
  c.referenceHeight = 720;
  c.sortOrder = sortOrder;
  return o;
}

bw::GameObject& UiKit::Group(bw::Engine& e, const std::string& name, bw::Transform* parent) {
  bw::GameObject& o = e.CreateObject(name, parent);
  o.AddComponent<bw::RectTransform>().Stretch();
  return o;
}

bw::GameObject& UiKit::Panel(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                             bw::Color color, float cornerRadius) {
  bw::GameObject& o = e.CreateObject(name, parent);
  Rect(o, at);
  auto& img = o.AddComponent<bw::Image>();
  img.color = color;
  img.cornerRadius = cornerRadius;
  return o;
}

bw::GameObject& UiKit::Shade(bw::Engine& e, bw::Transform* parent, float alpha) {
  bw::GameObject& o = e.CreateObject("Shade", parent);
  o.AddComponent<bw::RectTransform>().Stretch();
  o.AddComponent<bw::Image>().color = {0, 0, 0, alpha};
  return o;
}

bw::Text& UiKit::Label(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                       const std::string& text, int fontSize, bw::Color color, bool bold, bw::Text::Align align) {
  bw::GameObject& o = e.CreateObject(name, parent);
  Rect(o, at);
  auto& t = o.AddComponent<bw::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.alignment = align;
  return t;
}

namespace {

bw::Button& MakeButton(bw::Engine& e, const std::string& name, bw::Transform* parent, const UiKit::Place& at,
                       const std::string& caption, bw::Color color) {
  bw::GameObject& o = UiKit::Panel(e, name, parent, at, color, kButtonCorner);
  auto& b = o.AddComponent<bw::Button>();
  UiKit::Label(e, "Caption", &o.transform(), {{0.5f, 0.5f}, {0, 0}, at.size}, caption, kCaptionSize, UiKit::kText, true);
  return b;
}

}  // namespace

bw::Button& UiKit::ButtonAt(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                            const std::string& caption, bw::Color color, bw::Component& target,
                            const std::string& method, std::vector<bw::Value> args) {
  bw::Button& b = MakeButton(e, name, parent, at, caption, color);
  b.AddListener(target, method, std::move(args));
  return b;
}

bw::Button& UiKit::HoldButton(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                              const std::string& caption, bw::Color color, bw::Component& target,
                              const std::string& pressMethod, const std::string& releaseMethod) {
  bw::Button& b = MakeButton(e, name, parent, at, caption, color);
  b.AddPressListener(target, pressMethod);
  b.AddReleaseListener(target, releaseMethod);
  return b;
}
