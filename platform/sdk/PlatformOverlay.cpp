/*
 * Builds a canvas with a toast, a banner and a modal screen once, all hidden, and afterwards only
 * changes their texts and switches them on and off. Toasts and banners wait in two separate queues
 * that Advance works through by the engine's real time, each frame and again after each queueing.
 * The screen has no queue: a new one replaces the old at once, and a close callback runs at most
 * once, on replacement or on the button.
 */
#include "platform/sdk/PlatformOverlay.hpp"

#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/PlatformSdk.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bw {

Ref<PlatformOverlay> PlatformOverlay::instance;

namespace {

// Above every page of the game.
constexpr int kSortOrder = 32000;
constexpr Color kToastColor{0.18f, 0.18f, 0.20f, 0.92f};
constexpr Color kBannerColor{0.97f, 0.97f, 0.98f, 0.97f};
constexpr Color kPanelColor{0.12f, 0.14f, 0.20f, 0.98f};
constexpr Color kButtonColor{0.26f, 0.52f, 0.96f, 1};
constexpr Color kDark{0.10f, 0.10f, 0.12f, 1};
constexpr Color kLight{1, 1, 1, 1};

GameObject& Element(Engine& e, const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = e.CreateObject(name, parent);
  auto& r = o.AddComponent<RectTransform>();
  r.SetAnchor(anchor, size);
  r.SetAnchoredPosition(position);
  return o;
}

Image& Fill(GameObject& o, Color color, float corner, bool stopsTouches) {
  auto& img = o.AddComponent<Image>();
  img.color = color;
  img.cornerRadius = corner;
  img.raycastTarget = stopsTouches;
  return img;
}

Text& Label(Engine& e, const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size, int fontSize,
            Color color, bool bold, Text::Align align) {
  GameObject& o = Element(e, name, parent, anchor, position, size);
  auto& t = o.AddComponent<Text>();
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.alignment = align;
  return t;
}

}  // namespace

PlatformOverlay* PlatformOverlay::Ensure() {
  if (PlatformOverlay* o = instance.get()) return o;
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  GameObject& root = e->CreateObject("PlatformOverlay");
  root.AddComponent<Canvas>().sortOrder = kSortOrder;
  auto& overlay = root.AddComponent<PlatformOverlay>();
  root.KeepAcrossLoads();
  instance = &overlay;
  overlay.Build();
  return &overlay;
}

void PlatformOverlay::Build() {
  Engine& e = gameObject().engine();
  Transform* root = &transform();
  using A = Text::Align;

  // Later children draw on top: toasts and banners show over a screen, as a phone's do.
  screen_ = &e.CreateObject("Screen", root);
  screen_->AddComponent<RectTransform>().Stretch();
  GameObject& shade = e.CreateObject("Shade", &screen_->transform());
  shade.AddComponent<RectTransform>().Stretch();
  // Covers the whole canvas and takes touches, which is what makes the screen modal; the toast and
  // banner below pass false, so the game stays playable under them.
  Fill(shade, {0, 0, 0, 0.55f}, 0, true);
  GameObject& panel = Element(e, "Panel", &screen_->transform(), {0.5f, 0.5f}, {0, 0}, {820, 560});
  Fill(panel, kPanelColor, 20, true);
  screenTitle_ = &Label(e, "Title", &panel.transform(), {0.5f, 1}, {0, -48}, {760, 56}, 34, kLight, true, A::MiddleCenter);
  screenBody_ = &Label(e, "Body", &panel.transform(), {0.5f, 0.5f}, {0, 10}, {740, 340}, 24, kLight, false, A::UpperLeft);
  GameObject& button = Element(e, "Button", &panel.transform(), {0.5f, 0}, {0, 58}, {300, 64});
  Fill(button, kButtonColor, 18, true);
  // The button calls by name, so this string has to match the one registered in BW_REFLECT below.
  button.AddComponent<Button>().AddListener(*this, "CloseScreen");
  screenButton_ = &Label(e, "Caption", &button.transform(), {0.5f, 0.5f}, {0, 0}, {300, 64}, 28, kLight, true, A::MiddleCenter);
  screen_->SetActive(false);

  toast_ = &Element(e, "Toast", root, {0.5f, 0}, {0, 96}, {640, 60});
  Fill(*toast_, kToastColor, 30, false);
  toastText_ = &Label(e, "Text", &toast_->transform(), {0.5f, 0.5f}, {0, 0}, {600, 56}, 24, kLight, false, A::MiddleCenter);
  toast_->SetActive(false);

  banner_ = &Element(e, "Banner", root, {0.5f, 1}, {0, -76}, {780, 112});
  Fill(*banner_, kBannerColor, 16, false);
  bannerTitle_ = &Label(e, "Title", &banner_->transform(), {0.5f, 1}, {0, -30}, {730, 36}, 24, kDark, true, A::MiddleLeft);
  bannerText_ = &Label(e, "Text", &banner_->transform(), {0.5f, 0}, {0, 34}, {730, 44}, 22, kDark, false, A::MiddleLeft);
  banner_->SetActive(false);
}

void PlatformOverlay::OnDestroy() {
  // Cleared only if it still names this object, so an old overlay destroyed late does not unhook a
  // newer one.
  if (instance.get() == this) instance.reset();
}

void PlatformOverlay::OnUpdate() {
  // Completions come first, because they may queue toasts or notifications that the two later
  // steps can then handle in the same frame.
  PlatformSdk::RunPosted();
  LocalNotifications::DeliverDue();
  Advance();
}

void PlatformOverlay::Advance() {
  const double now = gameObject().engine().realTime();
  if (toastUntil_ >= 0 && now >= toastUntil_) {
    toastUntil_ = -1;
    toast_->SetActive(false);
  }
  if (toastUntil_ < 0 && !toasts_.empty()) {
    toastText_->SetText(toasts_.front().text);
    toastUntil_ = now + toasts_.front().seconds;
    toasts_.pop_front();
    toast_->SetActive(true);
  }
  if (bannerUntil_ >= 0 && now >= bannerUntil_) {
    bannerUntil_ = -1;
    banner_->SetActive(false);
  }
  if (bannerUntil_ < 0 && !banners_.empty()) {
    bannerTitle_->SetText(banners_.front().title);
    bannerText_->SetText(banners_.front().text);
    bannerUntil_ = now + kBannerSeconds;
    banners_.pop_front();
    banner_->SetActive(true);
  }
}

void PlatformOverlay::QueueToast(const std::string& text, float seconds) {
  toasts_.push_back({text, seconds});
  Advance();  // shown at once when nothing else is
}

void PlatformOverlay::QueueBanner(const std::string& title, const std::string& text) {
  banners_.push_back({title, text});
  Advance();
}

void PlatformOverlay::ShowScreen(const std::string& kind, const std::string& title, const std::string& body,
                                 const std::string& buttonCaption, std::function<void()> onClose) {
  // The old callback is taken out of the member before it runs, so it cannot run twice, and it
  // finishes before the new screen's state is set.
  if (auto previous = std::exchange(onClose_, nullptr)) previous();
  screenKind_ = kind;
  onClose_ = std::move(onClose);
  screenTitle_->SetText(title);
  screenBody_->SetText(body);
  screenButton_->SetText(buttonCaption);
  screen_->SetActive(true);
}

void PlatformOverlay::CloseScreen() {
  // The kind doubles as the open flag: empty means closed, so ShowScreen needs a non-empty kind
  // for its button to work, and a second press does nothing.
  if (screenKind_.empty()) return;
  screenKind_.clear();
  screen_->SetActive(false);
  // Runs last, with the screen already closed, so a callback that shows another screen does not
  // have it hidden again.
  if (auto done = std::exchange(onClose_, nullptr)) done();
}

// The label keeps its text after the toast is hidden, so the end time decides whether anything is
// showing.
std::string PlatformOverlay::toastShown() const { return toastUntil_ >= 0 ? toastText_->GetText() : std::string(); }
std::string PlatformOverlay::bannerShown() const {
  return bannerUntil_ >= 0 ? bannerTitle_->GetText() + ": " + bannerText_->GetText() : std::string();
}

BW_REFLECT(PlatformOverlay) {
  r.Method<&PlatformOverlay::CloseScreen>("CloseScreen");
}

}  // namespace bw
