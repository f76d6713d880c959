#pragma once
// What the simulated ad networks put on screen, drawn above every game
// canvas: a full-screen ad (title, kind, a countdown for rewarded videos, a
// close control once it may be closed) and the 320 x 50 pixel banner strip at
// the top. Made once by AdNetworks and kept across scene loads; the
// full-screen page stops touches to the game below it.
#include "platform/core/Component.hpp"

namespace bw {

class Canvas;
class GameObject;
class RectTransform;
class Text;

class AdOverlay : public Component {
  BW_CLASS(AdOverlay)
 public:
  static constexpr int kSortOrder = 32000;
  static constexpr float kBannerWidth = 320, kBannerHeight = 50;  // screen pixels

  void OnCreate() override;
  // Keeps the banner at its pixel size whatever the window's size.
  void OnUpdate() override;

  void ShowScreen(const std::string& title, const std::string& kind);
  void HideScreen();
  void SetCountdown(int seconds);
  void SetClosable(bool on);
  void SetBanner(bool visible);
  // The close control.
  void Close();

 private:
  Canvas* canvas_ = nullptr;
  GameObject* screen_ = nullptr;
  GameObject* close_ = nullptr;
  GameObject* banner_ = nullptr;
  RectTransform* bannerRect_ = nullptr;
  Text* title_ = nullptr;
  Text* kind_ = nullptr;
  Text* countdown_ = nullptr;
};

}  // namespace bw
