/*
 * Shows one promoted game at a time and opens its store address on a tap. JMoreGameList delivers
 * the first picture through SetPics, which unlocks the later random changes; those read the
 * catalogue's sprites and entries by a shared index.
 */
#include "houseads/SmallAd2017.hpp"

#include "houseads/JMoreGameList.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Random.hpp"
#include "platform/ui/Button.hpp"

bw::Ref<SmallAd2017> SmallAd2017::instance;

void SmallAd2017::OnCreate() { instance = this; }

void SmallAd2017::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void SmallAd2017::SetPics(std::shared_ptr<const bw::Sprite> newSprite, const std::string& urlToOpen) {
  canShow = true;
  if (adPic) {
    adPic->picture = std::move(newSprite);
    if (auto* b = adPic->GetComponent<bw::Button>()) b->AddListener(*this, "OpenUrl", {urlToOpen});
  }
  JMoreGameList* list = JMoreGameList::instance.get();
  // Becomes the upper bound of the random draw in GetANewPic.
  currentMoreGameCount = list ? static_cast<int>(list->_UnInstalledList->size()) : 0;
}

void SmallAd2017::Close() { GetANewPic(); }
void SmallAd2017::DeTween() { GetANewPic(); }

void SmallAd2017::GetANewPic() {
  if (!canShow) return;
  int r = bw::Random::Range(0, currentMoreGameCount);
  JMoreGameList* list = JMoreGameList::instance.get();
  // Every check comes before the first change, so picture and address switch together. There is no
  // second draw: if game 2 has no picture and r is 2, the current ad stays.
  if (!list || r < 0 || static_cast<size_t>(r) >= list->moreGameSprite.size() || !list->moreGameSprite[r]) return;
  if (static_cast<size_t>(r) >= list->_UnInstalledList->size()) return;
  if (!adPic) return;
  adPic->picture = list->moreGameSprite[r];
  if (auto* b = adPic->GetComponent<bw::Button>()) {
    // Without this, a tap would still open the previous game's address as well.
    b->RemoveAllListeners();
    b->AddListener(*this, "OpenUrl", {(*list->_UnInstalledList)[r].marketUrl});
  }
}

void SmallAd2017::OpenUrl(std::string url) { bw::Device::OpenURL(url); }

BW_REFLECT(SmallAd2017) {
  r.Method<&SmallAd2017::Close>("Close")
      .Method<&SmallAd2017::DeTween>("DeTween")
      .Method<&SmallAd2017::OpenUrl>("OpenUrl")
      .Field<&SmallAd2017::canShow>("canShow")
      .Field<&SmallAd2017::currentMoreGameCount>("currentMoreGameCount");
}
