/*
 * Turns the configuration into game entries, downloads their pictures and wires them to images and
 * buttons. Initialize starts three sequences: the feature and exit pictures load side by side,
 * while the list waits and then loads one picture at a time. When the list sequence is through, it
 * calls SetFeaturePic, SetExitPic and AddToScroller, which set the ready flags that JAdsHandler
 * tests before showing a page. Taps on the pictures end in OpenUrl.
 */
#include "houseads/JMoreGameList.hpp"

#include "ads/JAdController.hpp"
#include "ads/JAds.hpp"
#include "houseads/HouseAdsPages.hpp"
#include "houseads/SmallAd2017.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/image/Picture.hpp"
#include "platform/ui/Button.hpp"

bw::Ref<JMoreGameList> JMoreGameList::instance;

namespace {

// Slot 4 on, list games reach the icons only.
constexpr int kExitPage2Slots = 4;

// A silent picture server must not hold the list sequence for good.
bw::PictureLimits Limits() {
  bw::PictureLimits limits;
  limits.timeoutSeconds = JAds::pictureTimeoutSeconds();
  return limits;
}

// Binds the tap by method name, with the address as its argument. An image that is missing or has
// no button is passed over.
void AddOpen(bw::Image* image, JMoreGameList& list, const std::string& url) {
  if (!image) return;
  if (auto* b = image->GetComponent<bw::Button>()) b->AddListener(list, "OpenUrl", {url});
}

}  // namespace

void JMoreGameList::OnCreate() { instance = this; }

void JMoreGameList::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

// ---- catalogue

void JMoreGameList::Initialize() {
  AdsDataHelper* config = AdsDataHelper::instance.get();
  images_Link = JAdController::instance ? JAdController::instance->imagePathUrl : std::string();
  // Each entry is filled before its sequence starts, because the sequence builds its addresses
  // from it.
  if (config) fetchedFeatureGame = JMoreGameClass::From(config->featureGame);
  StartSequence(FeaturePicture());
  if (config) fetchedExitGame = JMoreGameClass::From(config->exitGame);
  StartSequence(ExitPicture());
  noOfMoreGames = config ? static_cast<int>(config->moreGameList.size()) : 0;
  // Entries are appended, so a second Initialize in the same run would list every game twice.
  if (config)
    for (const MoreGameDetail& d : config->moreGameList) fetchedList->push_back(JMoreGameClass::From(d));
  _UnInstalledList = fetchedList;
  StartSequence(ListPictures());
}

bw::Sequence JMoreGameList::FeaturePicture() {
  // The holder exists before the download begins, so SetFeaturePic can find it whatever the
  // download brings.
  featureTexture = &CreateHolder(GuiTextuerHolder.get(), gameObject());
  const JMoreGameClass& g = fetchedFeatureGame;
  // With gameId "ab" and suffix "_x" this tries "abfeature.jpg" first and "ab_x.jpg" only if that
  // fails, both behind images_Link.
  auto h = StartSequence(LoadTextureSpecial(featureTexture, images_Link + g.gameId + "feature.jpg",
                                            images_Link + g.gameId + g.appExtraImageName + ".jpg"));
  co_await Finished(h);
}

bw::Sequence JMoreGameList::ExitPicture() {
  exitTexture = &CreateHolder(GuiTextuerHolder.get(), gameObject());
  const JMoreGameClass& g = fetchedExitGame;
  auto h = StartSequence(LoadTextureSpecial(exitTexture, images_Link + g.gameId + "exitpic.jpg",
                                            images_Link + g.gameId + g.appExtraImageName + ".jpg"));
  co_await Finished(h);
}

bw::Sequence JMoreGameList::ListPictures() {
  // Gives the feature and exit downloads two seconds' lead over the list.
  co_await bw::WaitSeconds(2);
  moreGamesTextues.assign(_UnInstalledList->size(), {});
  // The loop is suspended during each download, so both sizes are tested again on every round.
  for (size_t i = 0; i < moreGamesTextues.size() && i < _UnInstalledList->size(); ++i) {
    moreGamesTextues[i] = &CreateHolder(GuiTextuerHolder.get(), gameObject());
    // This reference is used only before the wait below, so it need not stay valid across the
    // suspension.
    const JMoreGameClass& g = (*_UnInstalledList)[i];
    auto h = StartSequence(LoadTexture(moreGamesTextues[i], images_Link + g.gameId + g.appExtraImageName + ".jpg"));
    // Waiting here keeps the downloads strictly in turn. If five pictures all time out, the ready
    // flags come only after the two seconds plus five timeouts.
    co_await Finished(h);
  }
  co_await bw::WaitSeconds(0);
  co_await bw::WaitSeconds(0);
  SetFeaturePic();
  SetExitPic();
  AddToScroller();
}

// Holder and address are taken by value because the sequence lives on after the starting call;
// references to the caller's temporaries would dangle after the first wait.
bw::Sequence JMoreGameList::LoadTexture(bw::Ref<bw::PictureHolder> holder, std::string address) {
  auto pic = bw::Picture::Get(address, Limits());
  co_await bw::Picture::Wait(pic);
  // The holder is tested after the wait, since it may have gone in the meantime. On failure it
  // stays without a picture, and AddToScroller then skips that game.
  if (pic->ok() && holder) holder->texture = pic->texture();
}

bw::Sequence JMoreGameList::LoadTextureSpecial(bw::Ref<bw::PictureHolder> holder, std::string first,
                                               std::string fallback) {
  auto pic = bw::Picture::Get(first, Limits());
  co_await bw::Picture::Wait(pic);
  if (pic->ok()) {
    if (holder) holder->texture = pic->texture();
    co_return;
  }
  // The fallback starts only now and gets limits of its own, so a silent server can cost two
  // timeouts in a row.
  pic = bw::Picture::Get(fallback, Limits());
  co_await bw::Picture::Wait(pic);
  if (pic->ok() && holder) holder->texture = pic->texture();
}

std::shared_ptr<const bw::Sprite> JMoreGameList::ConvertTextureToSprite(const bw::PictureHolder* picture) {
  return picture ? bw::Sprite::Whole(picture->texture) : nullptr;
}

// Only the template's name and parent are taken over; its other components are not. A template
// called "Slot" yields "Slot(Clone)" beside it, and without a template "PictureHolder(Clone)" is
// made under the owner.
bw::PictureHolder& JMoreGameList::CreateHolder(bw::GameObject* holderTemplate, bw::GameObject& owner) {
  bw::Engine& e = owner.engine();
  bw::Transform* parent = &owner.transform();
  std::string name = "PictureHolder";
  if (holderTemplate) {
    parent = holderTemplate->transform().parent();
    name = holderTemplate->name();
  }
  bw::GameObject& copy = e.CreateObject(name + "(Clone)", parent);
  return copy.AddComponent<bw::PictureHolder>();
}

bw::detail::WaitAwaiter JMoreGameList::Finished(bw::SequenceHandle h) {
  bw::Engine* e = &gameObject().engine();
  // The condition is checked after this method has returned, so it captures the engine pointer and
  // the handle by value.
  return bw::WaitUntil([e, h] { return !e->IsRunning(h); });
}

// ---- presentation

void JMoreGameList::SetFeaturePic() {
  if (!featureTexture) return;
  // Set before the scene image is tested, so the flag does not depend on the scene having one.
  isFeaturePicReady = true;
  if (!featureSprite) return;
  featureSprite->picture = ConvertTextureToSprite(featureTexture.get());
  AddOpen(featureSprite.get(), *this, fetchedFeatureGame.marketUrl);
}

void JMoreGameList::SetExitPic() {
  if (!exitTexture) return;
  // Opens the way for JAdsHandler::ShowExitPage, and like the feature flag does not depend on the
  // scene image.
  isExitPicReady = true;
  if (!exitSprite) return;
  exitSprite->picture = ConvertTextureToSprite(exitTexture.get());
  AddOpen(exitSprite.get(), *this, fetchedExitGame.marketUrl);
}

// One index serves the list, holders, icons and exit slots, so a failed download leaves a gap and
// later games do not move up. With six games and entry 2 failed, icons 0, 1, 3, 4 and 5 are filled
// and exit slots 0, 1 and 3.
void JMoreGameList::AddToScroller() {
  const std::vector<JMoreGameClass>& list = *_UnInstalledList;
  moreGameSprite.assign(list.size(), nullptr);
  for (size_t i = 0; i < list.size() && i < moreGamesTextues.size(); ++i) {
    bw::PictureHolder* holder = moreGamesTextues[i].get();
    if (!holder || !holder->HasPicture()) continue;  // its icon keeps the scene content
    auto sprite = ConvertTextureToSprite(holder);
    moreGameSprite[i] = sprite;
    // Games beyond the icons still get their sprite stored, but have no icon to show it.
    bw::Image* icon = i < moreGameIcons.size() ? moreGameIcons[i].get() : nullptr;
    if (icon) icon->picture = sprite;
    const std::string& address = list[i].marketUrl;
    // Only the second list game is handed over here; if its picture failed, the small ad receives
    // nothing from this loop.
    if (i == 1 && SmallAd2017::instance) SmallAd2017::instance->SetPics(sprite, address);
    SetExitPage2Pics(static_cast<int>(i), sprite, address);
    AddOpen(icon, *this, address);
    // One loaded picture is enough to allow the more-games page and the second exit page.
    isMoreGameReady = true;
  }
}

void JMoreGameList::SetExitPage2Pics(int currentPic, std::shared_ptr<const bw::Sprite> newSprite,
                                     const std::string& urlToOpen) {
  // Position 3 is the last one accepted; from 4 on the call changes nothing.
  if (currentPic >= kExitPage2Slots || currentPic < 0) return;
  size_t i = static_cast<size_t>(currentPic);
  bw::Image* pic = i < exitPics.size() ? exitPics[i].get() : nullptr;
  if (pic) pic->picture = std::move(newSprite);
  bw::Image* download = i < downloadPics.size() ? downloadPics[i].get() : nullptr;
  // Picture and download button open the same address, and either may be missing without affecting
  // the other.
  AddOpen(pic, *this, urlToOpen);
  AddOpen(download, *this, urlToOpen);
  // A slot is drawn once it has a game: three games leave no empty tile.
  for (bw::Image* shown : {pic, download})
    if (shown) shown->gameObject().SetActive(true);
  // Runs after the slot is switched on and again for each further slot, so the layout takes in
  // every slot filled so far.
  HouseAdsPages::PlaceExitPage2Slots(*this);
}

void JMoreGameList::OpenGame(int i) {
  // Positions outside the list are ignored: with three games, -1 and 3 open nothing.
  if (i < 0 || static_cast<size_t>(i) >= _UnInstalledList->size()) return;
  bw::Device::OpenURL((*_UnInstalledList)[static_cast<size_t>(i)].marketUrl);
}

void JMoreGameList::OpenUrl(std::string url) { bw::Device::OpenURL(url); }

// AddOpen binds buttons to "OpenUrl" by this name, so the two strings must stay the same.
BW_REFLECT(JMoreGameList) {
  r.Method<&JMoreGameList::Initialize>("Initialize")
      .Method<&JMoreGameList::SetFeaturePic>("SetFeaturePic")
      .Method<&JMoreGameList::SetExitPic>("SetExitPic")
      .Method<&JMoreGameList::AddToScroller>("AddToScroller")
      .Method<&JMoreGameList::OpenGame>("OpenGame")
      .Method<&JMoreGameList::OpenUrl>("OpenUrl")
      .Field<&JMoreGameList::images_Link>("images_Link")
      .Field<&JMoreGameList::noOfMoreGames>("noOfMoreGames")
      .Field<&JMoreGameList::isExitPicReady>("isExitPicReady")
      .Field<&JMoreGameList::isFeaturePicReady>("isFeaturePicReady")
      .Field<&JMoreGameList::isMoreGameReady>("isMoreGameReady");
}
