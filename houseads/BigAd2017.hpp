#pragma once
// The big house ad: a full-screen picture of the configured big-ad game that
// the presenter shows like an interstitial; the same picture fills the news
// page. Started once a run by the ad controller (Initialize).
//
// Picture names on the ad controller's picture base:
//   first     gameId + "BigAdV1" + playMod + ".jpg"
//   fallback  gameId + "BigAdV1" + playMod + appExtraImageName + ".jpg"
#include <memory>
#include <string>
#include <vector>

#include "houseads/JMoreGameClass.hpp"
#include "platform/core/Component.hpp"
#include "platform/image/PictureHolder.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

class BigAd2017 : public bw::Component {
  BW_CLASS(BigAd2017)
 public:
  bool canShow = false;  // the big-ad picture is ready
  bw::Ref<bw::GameObject> GuiTextuerHolder;  // picture holder template (scene)
  JMoreGameListRef fetchedList = std::make_shared<std::vector<JMoreGameClass>>();  // the big-ad game
  std::string playMod;       // inserted into the picture name (scene)
  bool canclickable = false; // the close control's first press opens the store (scene)
  bw::Ref<bw::Image> bigAdPic;   // with a button (scene)
  bw::Ref<bw::Image> newsAdPic;  // with a button (scene)
  bw::Ref<bw::Button> checkNowNewsButton;
  std::string lastBigAdUrl;
  JMoreGameListRef _UnInstalledList = fetchedList;
  std::vector<bw::Ref<bw::PictureHolder>> moreGamesTextues;  // one per entry

  void Initialize();
  void ShowBigAd();
  void OpenAd();
  void CallBackFinishWork();
  static bw::Sequence LoadTextureSpecial(bw::Ref<bw::PictureHolder> holder, std::string first, std::string fallback);
  void OpenUrl(std::string url);

 private:
  bw::Sequence BigAdPictures();
  void SetPics();
};
