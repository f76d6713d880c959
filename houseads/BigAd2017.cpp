/*
 * Loads the big ad's picture and hands it, with its store address, to the full-screen page and the
 * news page. Initialize builds a one-entry list and starts BigAdPictures, which waits for the
 * download and ends in SetPics; that sets canShow, which the presenter tests before it calls
 * ShowBigAd. CallBackFinishWork runs the same path again with the first game of the more-games
 * list.
 */
#include "houseads/BigAd2017.hpp"

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "houseads/JAdsHandler.hpp"
#include "houseads/JMoreGameList.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"

void BigAd2017::Initialize() {
  gameObject().KeepAcrossLoads();
  fetchedList = std::make_shared<std::vector<JMoreGameClass>>();
  if (AdsDataHelper* config = AdsDataHelper::instance.get())
    fetchedList->push_back(JMoreGameClass::From(config->bigAdGame));
  else
    fetchedList->push_back({});
  // Both names now share one vector, so a change made through either is seen through the other.
  _UnInstalledList = fetchedList;
  StartSequence(BigAdPictures());
}

bw::Sequence BigAd2017::BigAdPictures() {
  // The local reference keeps the vector alive across the waits, even when CallBackFinishWork puts
  // a new list in the member.
  JMoreGameListRef list = _UnInstalledList;
  moreGamesTextues.assign(list->size(), {});
  bw::Engine* e = &gameObject().engine();
  for (size_t i = 0; i < list->size(); ++i) {
    moreGamesTextues[i] = &JMoreGameList::CreateHolder(GuiTextuerHolder.get(), gameObject());
    std::string base = JAdController::instance ? JAdController::instance->imagePathUrl : std::string();
    // Use g before the wait below and not after it: CallBackFinishWork can clear the vector
    // meanwhile, which destroys the entry.
    const JMoreGameClass& g = (*list)[i];
    std::string stem = base + g.gameId + "BigAdV1" + playMod;
    auto h = StartSequence(LoadTextureSpecial(moreGamesTextues[i], stem + ".jpg", stem + g.appExtraImageName + ".jpg"));
    co_await bw::WaitUntil([e, h] { return !e->IsRunning(h); });
  }
  SetPics();
}

void BigAd2017::SetPics() {
  // Cleared first, so the early return for a failed download leaves the ad marked as not ready.
  canShow = false;
  if (moreGamesTextues.empty() || !moreGamesTextues[0] || !moreGamesTextues[0]->HasPicture()) return;
  auto sprite = JMoreGameList::ConvertTextureToSprite(moreGamesTextues[0].get());
  if (bigAdPic) bigAdPic->picture = sprite;
  if (newsAdPic) newsAdPic->picture = sprite;
  lastBigAdUrl = _UnInstalledList->empty() ? std::string() : (*_UnInstalledList)[0].marketUrl;
  for (bw::Image* img : {bigAdPic.get(), newsAdPic.get()})
    if (img)
      if (auto* b = img->GetComponent<bw::Button>()) b->AddListener(*this, "OpenUrl", {lastBigAdUrl});
  if (checkNowNewsButton) checkNowNewsButton->AddListener(*this, "OpenUrl", {lastBigAdUrl});
  canShow = true;
}

void BigAd2017::ShowBigAd() {
  if (bigAdPic) bigAdPic->gameObject().SetActive(true);
  if (JAdsHandler::instance)
    JAdsHandler::instance->closeUrl = _UnInstalledList->empty() ? std::string() : (*_UnInstalledList)[0].marketUrl;
}

void BigAd2017::OpenAd() { bw::Device::OpenURL(lastBigAdUrl); }

void BigAd2017::CallBackFinishWork() {
  JMoreGameList* games = JMoreGameList::instance.get();
  if (!games || games->_UnInstalledList->empty()) return;
  // Also empties fetchedList while the two share a vector, and makes a BigAdPictures loop still
  // walking it stop at its next size check.
  _UnInstalledList->clear();
  _UnInstalledList = std::make_shared<std::vector<JMoreGameClass>>();
  _UnInstalledList->push_back(games->_UnInstalledList->front());
  StartSequence(BigAdPictures());
}

bw::Sequence BigAd2017::LoadTextureSpecial(bw::Ref<bw::PictureHolder> holder, std::string first, std::string fallback) {
  return JMoreGameList::LoadTextureSpecial(std::move(holder), std::move(first), std::move(fallback));
}

void BigAd2017::OpenUrl(std::string url) { bw::Device::OpenURL(url); }

BW_REFLECT(BigAd2017) {
  r.Method<&BigAd2017::Initialize>("Initialize")
      .Method<&BigAd2017::ShowBigAd>("ShowBigAd")
      .Method<&BigAd2017::OpenAd>("OpenAd")
      .Method<&BigAd2017::CallBackFinishWork>("CallBackFinishWork")
      .Method<&BigAd2017::OpenUrl>("OpenUrl")
      .Field<&BigAd2017::canShow>("canShow")
      .Field<&BigAd2017::playMod>("playMod")
      .Field<&BigAd2017::canclickable>("canclickable")
      .Field<&BigAd2017::lastBigAdUrl>("lastBigAdUrl");
}
