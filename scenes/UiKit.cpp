/*
 * Puts scene UI together from engine objects: the builders create an object, add and fill its
 * components, and hand back a reference for further changes. Placed elements get their rectangle
 * from Rect, full-size ones from Stretch. Buttons are a Panel with a Button on it and a child
 * caption or icon, and bind their target's methods by name. Page nests a content group, and a
 * shade group if asked, under one inactive root and describes their motion to a PageTween.
 */
#include "scenes/UiKit.hpp"

#include <algorithm>

#include "frontend/PageTween.hpp"
#include "frontend/TweenFade.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

constexpr float kButtonCorner = 18;  // reference units
constexpr int kCaptionSize = 30;

// Expects an object without a RectTransform, because it adds one rather than looking for it.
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
  // With expand a 4:3 screen measures 1280 x 960 units and a 21:9 one 1680 x 720, so neither loses
  // any of the reference.
  c.expand = true;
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
  // raycastTarget keeps its default here, so the shade catches the touches that Icon lets pass.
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

// The button comes back with no listener, leaving the caller to bind a click or a press and
// release. The caption's box is as large as the button and centred on it, so the text sits in the
// middle.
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

bw::Image& UiKit::Icon(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                       const std::string& sprite, bw::Color color) {
  bw::GameObject& o = e.CreateObject(name, parent);
  Rect(o, at);
  auto& img = o.AddComponent<bw::Image>();
  img.sprite = sprite;
  img.color = color;
  // An icon lies on top of its button, and would otherwise take the touches meant for it.
  img.raycastTarget = false;
  return img;
}

bw::Button& UiKit::IconButton(bw::Engine& e, const std::string& name, bw::Transform* parent, const Place& at,
                              const std::string& icon, const std::string& caption, bw::Color color,
                              bw::Component& target, const std::string& method, std::vector<bw::Value> args) {
  bw::GameObject& o = UiKit::Panel(e, name, parent, at, color, kButtonCorner);
  auto& b = o.AddComponent<bw::Button>();
  b.AddListener(target, method, std::move(args));
  // A button 60 high gets a 33-unit icon; from about 88 high the 48 cap holds.
  const float side = std::min(at.size.y * 0.55f, 48.f);
  if (caption.empty()) {
    Icon(e, "Icon", &o.transform(), {{0.5f, 0.5f}, {0, 0}, {side, side}}, icon, kText);
  } else {
    // Icon and caption centred together as one line; bold capitals run
    // about 0.72 of the font size each.
    const float gap = 12;
    // The width is an estimate from the caption's length, cut so that a long one still leaves 12
    // units free at either end. For "SHOP" on a 300 x 80 button the icon side is 44 and the text
    // 86.4, so the line starts at -71.2, with the icon centred at -49.2 and the caption at 28.
    const float textWidth = std::min(at.size.x - side - gap - 24, caption.size() * kCaptionSize * 0.72f);
    const float left = -(side + gap + textWidth) / 2;
    Icon(e, "Icon", &o.transform(), {{0.5f, 0.5f}, {left + side / 2, 0}, {side, side}}, icon, kText);
    // The 8 extra units widen the box by 4 on both sides without moving its centre, giving slack
    // if the estimate is short.
    UiKit::Label(e, "Caption", &o.transform(), {{0.5f, 0.5f}, {left + side + gap + textWidth / 2, 0}, {textWidth + 8, at.size.y}},
                 caption, kCaptionSize, kText, true);
  }
  return b;
}

UiKit::PageParts UiKit::Page(bw::Engine& e, const std::string& name, bw::Transform* parent, TweenDirection from,
                             bool shade, float seconds) {
  PageParts parts;
  bw::GameObject& root = Group(e, name, parent);
  root.SetActive(false);
  auto& tween = root.AddComponent<PageTween>();
  if (shade) {
    // The root stays active once hidden, so its shade fades out and lets
    // touches through rather than covering what comes next.
    bw::GameObject& backdrop = Group(e, name + "Backdrop", &root.transform());
    auto& group = backdrop.AddComponent<bw::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    auto& fade = backdrop.AddComponent<TweenFade>();
    Shade(e, &backdrop.transform(), 0.55f);
    TweenComponentDetail d;
    d.tweenObj = &backdrop;
    d.tweenType = TweenType::FadeTo;
    d.fadeImage = &fade;
    d.time = 0.25f;
    tween.tweeContents.push_back(d);
  }
  bw::GameObject& content = Group(e, name + "Content", &root.transform());
  TweenComponentDetail d;
  d.tweenObj = &content;
  d.tweenType = TweenType::moveTo;
  d.easeType = bw::Ease::CubicOut;
  d.tweenDirection = from;
  d.time = seconds;
  // The content waits at the offset for its direction, so the first showing slides in from there;
  // tweenDirection has to be set before GetDirection is asked.
  content.transform().SetLocalPosition(d.GetDirection());
  tween.tweeContents.push_back(d);
  parts.tween = &tween;
  parts.root = &root;
  parts.content = &content;
  return parts;
}
