#pragma once
// The small house ad (the C-banner): a picture of one more-games list game.
// It gets its first picture, list position 1, from the catalogue; from then
// on every HideAll of the presenter shows a random list game instead.
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"

class SmallAd2017 : public bw::Component {
  BW_CLASS(SmallAd2017)
 public:
  static bw::Ref<SmallAd2017> instance;

  bool canShow = false;          // the small ad has a picture
  int currentMoreGameCount = 0;  // list entries when the first picture arrived
  bw::Ref<bw::Image> adPic;      // with a button (scene)

  void OnCreate() override;
  void OnDestroy() override;

  void SetPics(std::shared_ptr<const bw::Sprite> newSprite, const std::string& urlToOpen);
  void Close();
  void DeTween();
  void OpenUrl(std::string url);

 private:
  void GetANewPic();
};
