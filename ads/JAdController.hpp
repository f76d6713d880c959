#pragma once
// The ad controller. At start-up it fetches the ad configuration (falling
// back to the packaged document), decides whether this device gets ads, wakes
// the network adapters and the services, and starts the networks once the
// user has consented. From then on it turns a page's request for an ad into
// the operation the page's switch word names, gates it by its interval timer
// and walks the networks in the configured order until one shows the ad.
//
// Every ad decision writes one debug line beginning "Ads:" that says why:
// page and switch word, the gate that held or passed (version, operating
// system, consent, interval), and the networks tried with their answers.
//
// Index: start-up; page dispatch and banner; switch-word operations;
// rewarded, loading and direct ads; priority walks; one reward per view.
#include <map>
#include <string>

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdsSettings.hpp"
#include "platform/core/Component.hpp"

class JAdController : public bw::Component {
  BW_CLASS(JAdController)
 public:
  static bw::Ref<JAdController> instance;

  JAdsSettings settings;
  // Ads switched off for this app version by the configuration's version rule.
  static bool IsAdsdisable;
  bw::Ref<AdsDataHelper> adsHelper;
  // Base address of the house-ad pictures, copied from JAds at start-up.
  std::string imagePathUrl;
  // The packaged fallback configuration document (its text).
  std::string defaultServerData;
  // Ads are enabled on this device (the Android version gate passed).
  static bool shouldEnableAds;
  // Android versions up to and including this one get no ads.
  float lowestAndroidVersion = 5;
  // Step of the interstitial / skip-video / rewarded cycle, 1 to 3.
  int currentIVRCount = 1;
  // Remaining wait computed by the last interval gate, seconds.
  float currentTime = 0;
  // Interval timers: game time of the last ad of each, seconds.
  float previousTime = 0;   // Showad (and ShowChartBoost)
  float previousTimec = 0;  // Showc
  float previousTimeu = 0;  // Showui, Showf, Showu, Showmv, Showfr, the cycle

  void OnCreate() override;
  // Runs the start-up sequence.
  void OnStart() override;
  void OnDestroy() override;

  // ---- start-up
  bw::Sequence StartUp();
  // The Android version gate: false for Android versions up to
  // lowestAndroidVersion; true for anything it cannot read.
  bool ShouldEnableAds();
  // Parses the document into the holder and takes its version rule: ads
  // off for this app version, once and for the run.
  void Configure(const std::string& document);
  // Starts the networks once ads are enabled and the user has consented.
  void InitializeAds();
  // The consent page's call after the user accepted.
  void InitializeAdsAfterAgeSelection();
  void CreateBanner();
  void SetIVRTimer();
  void AddPushWoosh();

  // ---- page ads
  // Waits a random delay in [xval, yval] seconds of game time, then ShowAd(at).
  bw::Sequence ShowAdWith(std::string at, float xval, float yval);
  void ShowAd(const std::string& at, float xval, float yval);
  // The page dispatch by the page's switch word.
  void ShowAd(const std::string& at);
  void ShowBanner();
  void HideBanner();

  // ---- switch-word operations ("Show" + the word), each a row of one
  // table of {word, kind, interval timer, interval} (JAdController.cpp)
  void Show0();
  void Showad();
  void Showc();
  void Showui();
  void Showf();
  void Showu();
  void Showmv();
  void Showfr();
  void Showivr();
  void Showapl();
  void ShowAdmob();
  void ShowChartBoost();
  void ShowAdColony();

  // ---- rewarded, loading and direct ads
  void ShowRewardedVideo();
  void ShowLoadingAds();
  void ShowDirectAds();

  // ---- priority walks from a network keyword
  void ShowInterstitialWithPriority(const std::string& id);
  void ShowSkipVideoWithPriority(const std::string& id);
  void ShowRewardedVideoWithPriority(const std::string& id);

  // ---- one reward per view
  // Each network's latest rewarded view, by adapter name ("JGoogleAds",
  // "JFacebookAds", "JUnityAds", "AppLovin"). A view pays once, for a report
  // of the network that shows it, whether the report comes before or after
  // the view's close; a report of another network, or a second one, pays
  // nothing. A network's next view replaces its last.
  //
  // A view begins: the rewarded walk put it on screen (or, for AppLovin,
  // whose videos the platform shows, its display event came).
  void RewardedViewShown(const std::string& network);
  // A network reports a watched video: true (and the view is paid) only for
  // an unpaid view of that network. An empty `network` (a report that names
  // none: a script's call by name) stands for the view last put on screen.
  bool ClaimReward(const std::string& network);
  // A network's rewarded video left the screen; a reward it reports later
  // still pays once.
  void RewardedViewEnded(const std::string& network);
  // Whether that network has a view begun and not yet closed.
  bool RewardViewOnScreen(const std::string& network) const;
  // A view on screen and not yet paid, of any network.
  bool rewardViewOpen() const;

  // The operation a switch word selects, or null.
  using Operation = void (JAdController::*)();
  static Operation OperationFor(const std::string& word);
  struct SwitchWord;

  // The packaged fallback document read from its file (JAds), "" when
  // unreadable (one error line).
  static std::string PackagedDocument();
  // Static state back to its start values (tests; the game never resets it).
  static void ResetStatics();

 private:
  // The ad kinds of a walk, then the switch words' two kinds that walk nothing.
  enum class Kind { Interstitial, SkipVideo, Rewarded, Nothing, Own };
  enum class Timer { None, Showad, Showc, Shared };  // previousTime, previousTimec, previousTimeu
  enum class Interval { None, Interstitial, Video };  // adsTiming.interstitial, adsTiming.video
  enum class WalkEnd { Shown, Declined, Stopped };
  // Walks the networks for one ad kind in the keyword's order: shown, every
  // network declined, or stopped at an adapter that is not live.
  WalkEnd Walk(Kind kind, const std::string& id, std::string* shownBy = nullptr);
  bw::Sequence BannerAfterDelay();
  // The interval gate: stores the remaining wait in currentTime; true when due.
  bool Due(int interval, float timer);
  // Runs the switch word's row: its gate, its timer's restart, its walk.
  void Run(const char* word);
  float* TimerOf(Timer timer);
  bool HasConsent() const;
  float Now() const;

  // The decision line being built; written when the outermost decision ends.
  friend class AdDecision;
  std::string decision_;
  int decisionDepth_ = 0;

  struct RewardView {
    bool paid = false;
    bool closed = false;
  };
  std::map<std::string, RewardView> rewardViews_;
  std::string lastRewardView_;  // the network of the view begun last
};
