#pragma once
// What the simulated SDKs show over the game, as a phone shows it over an
// app: toasts near the bottom, banners at the top (a notification that
// arrives while the game runs, the game services' sign-in greeting), and
// modal screens (achievements, leaderboard, the app an address was opened
// in). It is ordinary UI on a canvas above every other, on a root object
// kept across scene loads, so the window draws it and scripts find it
// ("PlatformOverlay/Toast/Text", the screen's button `PlatformOverlay.CloseScreen`).
//
// Toasts and banners queue and show one at a time for a fixed real time
// (they keep going while the game is paused); toasts and banners never
// stop touches, screens do. Every frame the overlay also runs the SDKs'
// main-thread completions and delivers notifications that have come due.
#include <deque>
#include <functional>
#include <string>

#include "platform/core/Component.hpp"

namespace bw {

class GameObject;
class Text;

class PlatformOverlay : public Component {
  BW_CLASS(PlatformOverlay)
 public:
  static constexpr float kToastShortSeconds = 2.f;  // real seconds
  static constexpr float kToastLongSeconds = 3.5f;
  static constexpr float kBannerSeconds = 4.f;

  static Ref<PlatformOverlay> instance;
  // The overlay of the current engine, built on first use; null without an
  // engine. Main thread only.
  static PlatformOverlay* Ensure();

  void OnDestroy() override;
  void OnUpdate() override;

  void QueueToast(const std::string& text, float seconds);
  void QueueBanner(const std::string& title, const std::string& text);
  // A modal screen; `kind` names it for scripts ("achievements",
  // "leaderboard", "outside"). `onClose` runs when its button is pressed or
  // another screen replaces it.
  void ShowScreen(const std::string& kind, const std::string& title, const std::string& body,
                  const std::string& buttonCaption, std::function<void()> onClose = {});
  // The screen's button.
  void CloseScreen();

  const std::string& screen() const { return screenKind_; }
  std::string toastShown() const;
  std::string bannerShown() const;

 private:
  struct Banner {
    std::string title, text;
  };
  struct Toast {
    std::string text;
    float seconds = 0;
  };
  void Build();
  void Advance();

  GameObject* toast_ = nullptr;
  Text* toastText_ = nullptr;
  GameObject* banner_ = nullptr;
  Text* bannerTitle_ = nullptr;
  Text* bannerText_ = nullptr;
  GameObject* screen_ = nullptr;
  Text* screenTitle_ = nullptr;
  Text* screenBody_ = nullptr;
  Text* screenButton_ = nullptr;

  std::deque<Toast> toasts_;
  std::deque<Banner> banners_;
  double toastUntil_ = -1, bannerUntil_ = -1;  // real time; < 0: nothing showing
  std::string screenKind_;
  std::function<void()> onClose_;
};

}  // namespace bw
