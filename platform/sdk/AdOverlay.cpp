/*
 * Builds the ad page and the banner strip once, both hidden, and afterwards only toggles objects
 * and changes texts. ShowScreen clears the countdown and hides the close control, so SetCountdown
 * and SetClosable must come after it. The close button leads to AdNetworks instead of hiding the
 * page here. While the banner is active, OnUpdate refits it to the canvas scale. The setters use
 * pointers filled in OnCreate, which must have run first.
 */
#include "platform/sdk/AdOverlay.hpp"

#include "platform/core/Engine.hpp"
#include "platform/sdk/AdNetworks.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bw {

namespace {

GameObject& Element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = parent.engine().CreateObject(name, &parent.transform());
  auto& r = o.AddComponent<RectTransform>();
  r.SetAnchor(anchor, size);
  r.SetAnchoredPosition(position);
  return o;
}

Text& Label(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, int fontSize, Color color) {
  auto& t = Element(parent, name, anchor, {}, size).AddComponent<Text>();
  t.fontSize = fontSize;
  t.color = color;
  t.bold = true;
  return t;
}

}  // namespace

void AdOverlay::OnCreate() {
  GameObject& root = gameObject();
  canvas_ = &root.AddComponent<Canvas>();
  canvas_->sortOrder = kSortOrder;

  // The banner first: a full-screen ad covers it.
  banner_ = &Element(root, "adBanner", {0.5f, 1}, {}, {kBannerWidth, kBannerHeight});
  bannerRect_ = banner_->GetComponent<RectTransform>();
  // Anchor and pivot are both top centre, so the strip's upper edge stays in place when OnUpdate
  // changes its size.
  bannerRect_->pivot = {0.5f, 1};
  auto& strip = banner_->AddComponent<Image>();
  strip.color = {0.96f, 0.96f, 0.98f, 1};
  strip.raycastTarget = false;  // a strip over the game's top edge must not take its touches
  Label(*banner_, "adBannerText", {0.5f, 0.5f}, {kBannerWidth, kBannerHeight}, 22, {0.15f, 0.2f, 0.35f, 1}).text =
      "Test banner ad";
  banner_->SetActive(false);

  screen_ = &root.engine().CreateObject("adScreen", &root.transform());
  screen_->AddComponent<RectTransform>().Stretch();
  screen_->AddComponent<Image>().color = {0.04f, 0.05f, 0.08f, 1};
  title_ = &Label(*screen_, "adTitle", {0.5f, 0.62f}, {1000, 80}, 52, {1, 1, 1, 1});
  kind_ = &Label(*screen_, "adKind", {0.5f, 0.5f}, {1000, 60}, 30, {0.7f, 0.75f, 0.85f, 1});
  countdown_ = &Label(*screen_, "adCountdown", {0.5f, 0.34f}, {400, 110}, 72, {0.98f, 0.62f, 0.12f, 1});
  close_ = &Element(*screen_, "adClose", {1, 1}, {-56, -56}, {76, 76});
  auto& closeImage = close_->AddComponent<Image>();
  closeImage.color = {0.85f, 0.85f, 0.88f, 1};
  // Half of 76, which turns the square into a circle.
  closeImage.cornerRadius = 38;
  close_->AddComponent<Button>().AddListener(*this, "Close");
  Label(*close_, "Caption", {0.5f, 0.5f}, {76, 76}, 40, {0.1f, 0.1f, 0.12f, 1}).text = "X";
  close_->SetActive(false);
  screen_->SetActive(false);
}

void AdOverlay::OnUpdate() {
  if (!banner_->activeSelf()) return;
  // Sizes are in canvas units, so pixels are divided by the scale: at scale 2 the strip becomes
  // 160 x 25 units, still 320 x 50 pixels.
  const float s = canvas_->ScaleFactor();
  bannerRect_->sizeDelta = {kBannerWidth / s, kBannerHeight / s};
  // The label has its own fixed size and would not follow the strip by itself.
  for (Transform* c : banner_->transform().children())
    if (auto* r = c->gameObject().GetComponent<RectTransform>()) r->sizeDelta = bannerRect_->sizeDelta;
}

void AdOverlay::ShowScreen(const std::string& title, const std::string& kind) {
  title_->text = title;
  // A kind other than these two reads as an interstitial.
  kind_->text = kind == "rewarded" ? "Rewarded video" : (kind == "video" ? "Video ad" : "Interstitial ad");
  countdown_->text.clear();
  close_->SetActive(false);
  screen_->SetActive(true);
}

void AdOverlay::HideScreen() { screen_->SetActive(false); }

void AdOverlay::SetCountdown(int seconds) { countdown_->text = std::to_string(seconds); }

void AdOverlay::SetClosable(bool on) {
  if (close_->activeSelf() != on) close_->SetActive(on);
}

void AdOverlay::SetBanner(bool visible) {
  banner_->SetActive(visible);
  // Fits the strip at once, since OnUpdate skips it while hidden and its size may be out of date.
  if (visible) OnUpdate();
}

void AdOverlay::Close() { AdNetworks::CloseShowing(); }

// The string must match the one OnCreate gives the button's listener.
BW_REFLECT(AdOverlay) { r.Method<&AdOverlay::Close>("Close"); }

}  // namespace bw
