#pragma once
// The games catalogue of the house ads and its presentation. Started once a
// run by the ad controller (Initialize, once the configuration is parsed):
// it builds an entry per configured game, downloads one picture each (the
// feature and exit pictures alongside, the list pictures strictly one after
// another in configuration order), then hands the pictures to the scene's
// images and buttons: the feature and exit images, the more-games icons, the
// second exit page and the small house ad's first picture.
//
// Picture names are plain concatenations on `images_Link`:
//   list entry  gameId + appExtraImageName + ".jpg"
//   feature     gameId + "feature.jpg", else gameId + appExtraImageName + ".jpg"
//   exit        gameId + "exitpic.jpg", else gameId + appExtraImageName + ".jpg"
#include <memory>
#include <string>
#include <vector>

#include "houseads/JMoreGameClass.hpp"
#include "platform/core/Component.hpp"
#include "platform/image/PictureHolder.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"

class JMoreGameList : public bw::Component {
  BW_CLASS(JMoreGameList)
 public:
  static bw::Ref<JMoreGameList> instance;

  // ---- catalogue
  std::string images_Link;  // picture base address, copied from the ad controller
  int noOfMoreGames = 5;    // number of list records once started
  JMoreGameListRef fetchedList = std::make_shared<std::vector<JMoreGameClass>>();
  JMoreGameListRef _UnInstalledList = fetchedList;  // every configured game is presented
  JMoreGameClass fetchedFeatureGame;
  JMoreGameClass fetchedExitGame;
  bw::Ref<bw::GameObject> GuiTextuerHolder;  // template of a picture holder (scene)
  std::vector<bw::Ref<bw::PictureHolder>> moreGamesTextues;  // one per list entry
  bw::Ref<bw::PictureHolder> featureTexture;
  bw::Ref<bw::PictureHolder> exitTexture;

  // ---- presentation
  bool isExitPicReady = false;
  bool isFeaturePicReady = false;
  bool isMoreGameReady = false;  // at least one list icon set up
  bw::Ref<bw::Image> exitSprite;     // with a button (scene)
  bw::Ref<bw::Image> featureSprite;  // with a button (scene)
  std::vector<std::shared_ptr<const bw::Sprite>> moreGameSprite;  // per list entry; null where missing
  std::vector<bw::Ref<bw::Image>> moreGameIcons;  // more-games page, in list order (scene)
  std::vector<bw::Ref<bw::Image>> exitPics;       // second exit page; four used (scene)
  std::vector<bw::Ref<bw::Image>> downloadPics;   // their download buttons; four used (scene)

  void OnCreate() override;
  void OnDestroy() override;

  void Initialize();

  // Plain download: on success the holder takes the picture; otherwise it is
  // left as it was.
  static bw::Sequence LoadTexture(bw::Ref<bw::PictureHolder> holder, std::string address);
  // The first address, and only when that fails the fallback.
  static bw::Sequence LoadTextureSpecial(bw::Ref<bw::PictureHolder> holder, std::string first, std::string fallback);
  // The whole picture with its pivot at the centre; null for an empty holder.
  static std::shared_ptr<const bw::Sprite> ConvertTextureToSprite(const bw::PictureHolder* picture);
  // A new holder: a copy of `holderTemplate` under the template's parent (or
  // under `owner` when there is no template).
  static bw::PictureHolder& CreateHolder(bw::GameObject* holderTemplate, bw::GameObject& owner);

  void SetFeaturePic();
  void SetExitPic();
  void AddToScroller();
  void SetExitPage2Pics(int currentPic, std::shared_ptr<const bw::Sprite> newSprite, const std::string& urlToOpen);
  void OpenGame(int i);
  // The tap action of every promoted picture.
  void OpenUrl(std::string url);

 private:
  bw::Sequence FeaturePicture();
  bw::Sequence ExitPicture();
  bw::Sequence ListPictures();
  // Awaitable: resumes once the sequence has ended.
  bw::detail::WaitAwaiter Finished(bw::SequenceHandle h);
};
