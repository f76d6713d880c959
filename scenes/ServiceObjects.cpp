/*
 * Creates the platform service objects under the persistent services object, switches them off and
 * records them in a JServiceObjects component. It then looks for the house-ad presenter and fills
 * its free-credit page with six reward buttons, some calling JFreeCredit and others the facade.
 * The ad objects and the facade component must exist before the call, or the page stays without
 * its buttons.
 */
#include "scenes/ServiceObjects.hpp"

#include "ads/JAllCalls.hpp"
#include "houseads/JAdsHandler.hpp"
#include "platform/core/Engine.hpp"
#include "platform/sdk/LocalNotificationsManager.hpp"
#include "scenes/UiKit.hpp"
#include "services/JFacebook.hpp"
#include "services/JFirebaseManager.hpp"
#include "services/JFreeCredit.hpp"
#include "services/JGameServices.hpp"
#include "services/JNotification.hpp"
#include "services/JServiceObjects.hpp"
#include "services/SignInButton.hpp"
#include "services/SubscribeButton.hpp"

namespace {

// Two columns of three rewards inside the page's content area (720 x 380 units).
void BuildFreeCredit(bw::Engine& e, bw::GameObject& page, JAllCalls& facade) {
  // A page without a Card/Content child takes the buttons on its own root instead, where the
  // column anchors then span the whole page.
  bw::Transform* content = page.transform().Find("Card/Content");
  if (!content) content = &page.transform();
  auto& credit = page.AddComponent<JFreeCredit>();
  const bw::Vec2 size{340, 96};
  auto at = [&](int column, int row) {
    // Columns sit at a quarter and three quarters of the width: 180 and 540 of 720, leaving 20
    // between 340-wide buttons. Rows start 60 below the top and step by 126, so 96-high buttons
    // are 30 apart.
    return UiKit::Place{{column == 0 ? 0.25f : 0.75f, 1}, {0, -60.f - row * 126.f}, size};
  };
  // The channel button is the facade's (SubscribeButton): its credit switches
  // it off through the subscribed event the moment it is paid.
  credit.subscribeYT = &UiKit::ButtonAt(e, "subscribeYT", content, at(0, 0), "Subscribe  +1000", UiKit::kStop, credit,
                                        "OnYoutubeSubscribeBy");
  credit.subscribeYT->RemoveAllListeners();
  credit.subscribeYT->AddListener(credit.subscribeYT->gameObject().AddComponent<SubscribeButton>(), "SubscribeNow");
  // The amounts in these captions are fixed text and nothing here sets a payout, so a changed
  // reward needs its caption edited too.
  credit.watchBtn = &UiKit::ButtonAt(e, "watchBtn", content, at(0, 1), "Watch a video  +50", UiKit::kAccent, credit,
                                     "WatchYouTubeVideo");
  credit.signInG = &UiKit::ButtonAt(e, "signInG", content, at(0, 2), "Sign in  +250", UiKit::kGo, facade, "SignInGoogle");
  // A tap before the services have started is kept (the page opens from the menu at once).
  credit.signInG->AddListener(credit.signInG->gameObject().AddComponent<SignInButton>(), "SignInNow");
  credit.shareGroup = &UiKit::ButtonAt(e, "shareGroup", content, at(1, 0), "Group share  +1000", UiKit::kNeutral,
                                       facade, "WhatsAppGroupShareToGetCoins");
  credit.shareContact = &UiKit::ButtonAt(e, "shareContact", content, at(1, 1), "Friend share  +200", UiKit::kNeutral,
                                         facade, "WhatsAppNormalShareToGetCoins");
  credit.signInF = &UiKit::ButtonAt(e, "signInF", content, at(1, 2), "Social sign-in", UiKit::kMuted, facade,
                                    "SignInFacebook");
}

}  // namespace

void BuildServiceObjects(bw::Engine& e, bw::GameObject& services) {
  bw::Transform* parent = &services.transform();
  // The gameServices child marks the work as done. A second call leaves here, before the
  // free-credit page is reached, so that page has to be available on the first call.
  if (parent->Find("gameServices")) return;
  bw::GameObject& gameServices = e.CreateObject("gameServices", parent);
  gameServices.AddComponent<JGameServices>();
  bw::GameObject& notifications = e.CreateObject("notifcation", parent);
  auto& manager = e.CreateObject("NotificationsManager", &notifications.transform()).AddComponent<bw::LocalNotificationsManager>();
  notifications.AddComponent<JNotification>().manager = &manager;
  bw::GameObject& firebase = e.CreateObject("firebaseManager", parent);
  firebase.AddComponent<JFirebaseManager>();
  bw::GameObject& facebook = e.CreateObject("jFacebook", parent);
  facebook.AddComponent<JFacebook>();
  // NotificationsManager is not in this list because it is a child of the notifications object.
  for (bw::GameObject* o : {&gameServices, &notifications, &firebase, &facebook}) o->SetActive(false);

  auto& objects = services.AddComponent<JServiceObjects>();
  objects.gameServices = &gameServices;
  objects.notifcation = &notifications;
  objects.firebaseManager = &firebase;
  objects.jFacebook = &facebook;

  bw::GameObject* houseAds = e.Find("HouseAds");
  JAdsHandler* presenter = houseAds ? houseAds->GetComponent<JAdsHandler>() : nullptr;
  if (!presenter) return;
  if (bw::GameObject* page = presenter->freeCreditPage.get())
    if (JAllCalls* facade = services.GetComponent<JAllCalls>()) BuildFreeCredit(e, *page, *facade);
}
