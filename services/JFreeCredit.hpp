#pragma once
// The free-credit page: coins for subscribing to the makers' channel and
// for watching one of their videos. The game cannot see either action, so
// it opens the address, remembers what it started and when, and judges the
// action by the game time spent away when the app gets the focus back: at
// least 3 s for the channel, 20 s for a video. The facade (JAllCalls) runs
// a second set of free-credit actions of its own; each handles only the
// focus returns of the actions it started.
//
// A credited subscription raises `OnSubscribed`, which switches off every
// live subscribe button (SubscribeButton).
#include <string>
#include <vector>

#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Button.hpp"
#include "progress/ListenerList.hpp"

class JFreeCredit : public bw::Component, public JFreeCreditReceiver {
  BW_CLASS(JFreeCredit)
 public:
  // An event whose listeners take no arguments.
  using Event = ListenerList<>;

  static bw::Ref<JFreeCredit> instance;  // set on the page's first frame
  static Event OnSubscribed;

  bw::Ref<bw::Button> subscribeYT;
  bw::Ref<bw::Button> signInG;
  bw::Ref<bw::Button> signInF;
  bw::Ref<bw::Button> watchBtn;
  // The two share credits' buttons (optional).
  bw::Ref<bw::Button> shareGroup;
  bw::Ref<bw::Button> shareContact;
  // The videos offered (the setting "youTubeVideoUrl", addresses separated by spaces or commas).
  std::vector<std::string> youTubeVideoUrl;
  std::string freeCreditType;  // "YouTubeBy", "YouTubeVideo" or empty
  float nativeOutTime = 0;     // game seconds when the app was left
  int subscriptionCount = 0;   // quick returns from the channel

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  // While the page is up, a credit's button goes off in the frame its credit
  // is granted, whoever granted it (the facade's focus handler may run after
  // this page's, and the sign-in credit comes from the services).
  void OnUpdate() override;
  void OnFocus(bool focused) override;

  void OnYoutubeSubscribeBy();
  void WatchYouTubeVideo();
  // Switches off the buttons of credits already granted (sign-ins, channel, shares).
  void CheckCreditStuff();
  void SubscribeSuccessfully() override;

  static std::vector<std::string> DefaultVideos();
};
