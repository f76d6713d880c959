/*
 * Decides when an ad is shown and which network is asked for it. StartUp fetches the
 * configuration, or falls back to the packaged one, parses it, and starts the networks if the
 * device qualifies and consent is given. Later, ShowAd turns a page name into that page's
 * configured word and the word into an operation; table-driven operations go through Run, which
 * applies the word's timer gate, if it has one, before Walk asks the adapters in order of
 * preference. Rewarded walks also open a record per network, from which ClaimReward grants a
 * view's reward once. AdDecision gathers the steps of a request into one log line.
 */
#include "ads/JAdController.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ads/JAds.hpp"
#include "ads/JAllCalls.hpp"
#include "ads/JFacebookAds.hpp"
#include "ads/JGoogleAds.hpp"
#include "ads/JReceivers.hpp"
#include "ads/JUnityAds.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/DataFile.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"
#include "platform/net/Http.hpp"
#include "progress/GameData.hpp"

bw::Ref<JAdController> JAdController::instance;
// Statics, so they outlast the component; ResetStatics puts both back. IsAdsdisable follows the
// version rule in the configuration, shouldEnableAds the Android version test in StartUp.
bool JAdController::IsAdsdisable = false;
bool JAdController::shouldEnableAds = false;

// One decision, one line: the outermost decision starts the line, inner ones
// and notes add to it, and the line is written when the outermost ends.
class AdDecision {
 public:
  AdDecision(JAdController& c, const std::string& what) : c_(c) {
    // The depth counter lives in the controller, so nested decisions on the stack add to the same
    // line. For the page "menu" with the word "ad" it can end up as: Ads: page menu: word "ad";
    // Showad: interval 120 s passed: interstitial from "Google", JGoogleAds shown
    if (c_.decisionDepth_++ == 0) c_.decision_ = "Ads: " + what;
    else c_.decision_ += "; " + what;
  }
  ~AdDecision() {
    // Runs on each way out of the method, so an early return still writes its line.
    if (--c_.decisionDepth_ == 0) {
      bw::Log::Info(c_.decision_);
      c_.decision_.clear();
    }
  }
  // A copy would lower the depth a second time and cut the line short.
  AdDecision(const AdDecision&) = delete;
  AdDecision& operator=(const AdDecision&) = delete;
  // Expects an open decision: text noted with none open is dropped when the next outermost one
  // assigns the line afresh.
  static void Note(JAdController& c, const std::string& text) { c.decision_ += ": " + text; }

 private:
  JAdController& c_;
};

namespace {

// The packaged document is about a kilobyte.
constexpr size_t kMaxPackagedBytes = 1 << 20;

std::string Seconds(float s) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", s);
  return b;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A decimal number with optional surrounding white space and sign.
bool ParseDecimal(std::string t, float& out) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  size_t i = 0;
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // std::from_chars takes a minus but neither a plus nor leading white space, so these are handled
  // above. This test then keeps out a second sign and words such as "inf" or "nan".
  if (i == t.size() || !(std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.')) return false;
  float v = 0;
  // The fixed format reads no exponent: "1e3" stops at the "e", end falls short of the text's end
  // and the number is refused.
  auto [end, ec] = std::from_chars(t.data() + i, t.data() + t.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
  out = negative ? -v : v;
  return true;
}

void Activate(bw::GameObject* o, const char* what) {
  if (o) o->SetActive(true);
  else bw::Log::Info(std::string("Ads: no ") + what + " object to activate");
}

}  // namespace

// ---------------------------------------------------------------- start-up

void JAdController::OnCreate() {
  bw::Device::SetNeverSleep(true);
  instance = this;
}

void JAdController::OnStart() { StartSequence(StartUp()); }

void JAdController::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

bw::Sequence JAdController::StartUp() {
  adsHelper = AdsDataHelper::instance;
  gameObject().KeepAcrossLoads();
  imagePathUrl = JAds::imagePathUrl();

  const std::string url = JAds::xmlUrlAndroid();
  bw::HttpOptions options;
  // Without a limit a server that never answers would keep the ads off for
  // the whole run; past it the packaged document is used, as on an error.
  options.timeoutSeconds = JAds::configTimeoutSeconds();
  auto request = bw::Http::PostForm(url, {{"appid", JAds::appId()}}, options);
  co_await bw::Http::Wait(request);
  std::string document, notOne;
  // An answer counts only if the request succeeded and the text passes IsDocument; otherwise
  // notOne completes the log sentence, as in "the answer is empty".
  if (request->ok() && AdsDataHelper::IsDocument(request->text(), &notOne)) {
    document = request->text();
    bw::Log::Info("Ads: configuration from " + url);
  } else {
    const std::string why = request->ok() ? "the answer " + notOne : request->error();
    bw::Log::Info("Ads: configuration request failed: " + why + "; using the packaged document");
    document = defaultServerData;
  }

  // Starts the Showad timer only now, so the wait for the server does not count toward the first
  // interval of the word "ad".
  previousTime = Now();
  // Read again because the helper may have been created or replaced during the wait.
  adsHelper = AdsDataHelper::instance;
  // Comes before the house ads, the banner and the networks, since showBanner and IsAdsdisable get
  // their values here.
  Configure(document);

  JAdsStartReceiver* presenter = JReceivers::adsStart.get();
  if (presenter) presenter->InitializeHouseAds();
  else bw::Log::Info("Ads: no house-ad presenter: house ads not started");
  JServicesStartReceiver* services = JReceivers::servicesStart.get();
  if (!services) bw::Log::Info("Ads: no services object: game services, notifications and sharing not started");

  if (ShouldEnableAds()) {
    // Must be set before InitializeAds, which returns at once while it is false.
    shouldEnableAds = true;
    Activate(presenter ? presenter->AdsParent() : nullptr, "adsParent");
    if (services) services->WakeWithAds();
    StartSequence(BannerAfterDelay());
    InitializeAds();
  }
  if (services) services->WakeSharing();
}

bw::Sequence JAdController::BannerAfterDelay() {
  co_await bw::WaitSeconds(0.4f);
  CreateBanner();
}

bool JAdController::ShouldEnableAds() {
  const std::string os = bw::Device::OperatingSystem();
  bw::Log::Info("Operating system: " + os);
  // For "Android OS 4.1.2 / API-16" this keeps "Android OS 4.1.2 "; without the name and the
  // spaces that is "4.1.2", which is over four characters and is cut to "4.1". "Android OS 10 /
  // API-29" becomes "10" and stays whole.
  std::string piece = os.substr(0, os.find('/'));
  bw::Log::Info("Operating system first piece: " + piece);
  const std::string android = "Android OS";
  if (const size_t at = piece.find(android); at != std::string::npos) {
    piece.erase(at, android.size());
    std::erase(piece, ' ');
    if (piece.size() > 4) piece = piece.substr(0, 3);
    bw::Log::Info("Android version text: " + piece);
  }
  float version = 0;
  // A text that gives no number lets ads through: a desktop system's name, for example, ends here.
  if (!ParseDecimal(piece, version)) {
    bw::Log::Info("Ads: operating system " + Quoted(os) + " names no Android version: ads enabled on this device");
    return true;
  }
  bw::Log::Info("Version Code found ");
  // Strictly above: a device exactly at lowestAndroidVersion gets no ads.
  const bool enable = version > lowestAndroidVersion;
  bw::Log::Info("Ads: Android version " + Seconds(version) + (enable ? " is above " : " is not above ") +
                Seconds(lowestAndroidVersion) + (enable ? ": ads enabled on this device" : ": ads off on this device"));
  return enable;
}

void JAdController::Configure(const std::string& document) {
  AdsDataHelper* h = adsHelper.get();
  if (!h) return;
  h->Initialize(document);
  // Configure raises the flag and does not lower it; ResetStatics does.
  if (h->adsDisabledForVersion) IsAdsdisable = true;
}

bool JAdController::HasConsent() const { return GameData::IsAccepted(); }

void JAdController::InitializeAds() {
  // Both conditions are tested on each call, so consent given after start-up takes effect when
  // InitializeAdsAfterAgeSelection calls this again. While either is missing the call only logs.
  if (!shouldEnableAds) {
    bw::Log::Info("Ads: networks not started: ads are not enabled on this device (yet)");
    return;
  }
  if (!HasConsent()) {
    bw::Log::Info("Ads: networks not started: no consent yet (\"IsAccepted\" below 1)");
    return;
  }
  std::string started;
  // Adapters that are not live are passed over, so one can be absent without holding up the
  // others. Walk is stricter: there a missing adapter ends the search.
  if (JUnityAds* u = JUnityAds::instance.get()) {
    u->Initialize();
    started += " JUnityAds";
  }
  if (JGoogleAds* g = JGoogleAds::instance.get()) {
    g->InitializeAll();
    started += " JGoogleAds";
  }
  if (JFacebookAds* f = JFacebookAds::instance.get()) {
    f->InitializeAll();
    started += " JFacebookAds";
  }
  bw::Log::Info("Ads: networks started:" + (started.empty() ? std::string(" none live") : started));
}

void JAdController::InitializeAdsAfterAgeSelection() { InitializeAds(); }

void JAdController::CreateBanner() {
  // The switch comes from the parsed document; before the first parse showBanner is at its initial
  // false and the call does nothing.
  if (adsHelper && adsHelper->showBanner && !IsAdsdisable)
    if (JGoogleAds* g = JGoogleAds::instance.get()) g->CreateBanner();
}

// Restarting the shared timer holds back the words ui, f, u, mv, fr and ivr for a full interval.
void JAdController::SetIVRTimer() { previousTimeu = Now(); }

void JAdController::AddPushWoosh() {
  // "Level" was never stored by anything: the player's real progress is the level to play next.
  if (GameData::GetLevel() > 2 && GameData::GetOnTimeAdd() <= 0) GameData::SetOnTimeAdd(1);
}

std::string JAdController::PackagedDocument() {
  const std::string path = JAds::defaultServerDataFile();
  std::string text, problem;
  // A failed read is logged and gives an empty text, which Initialize would parse as a single
  // empty section.
  if (!bw::DataFile::Read(path, kMaxPackagedBytes, &text, &problem)) {
    bw::Log::Error("Ads: the packaged ad configuration " + path + " " + problem);
    return "";
  }
  return text;
}

void JAdController::ResetStatics() {
  IsAdsdisable = false;
  shouldEnableAds = false;
}

float JAdController::Now() const { return bw::Time::time(); }

// ---------------------------------------------------------------- page ads

bw::Sequence JAdController::ShowAdWith(std::string at, float xval, float yval) {
  // The page name is a by-value parameter because it must survive the wait; a reference could
  // point to a string its caller has already released.
  co_await bw::WaitSeconds(bw::Random::Range(xval, yval));
  ShowAd(at);
}

void JAdController::ShowAd(const std::string& at, float xval, float yval) { StartSequence(ShowAdWith(at, xval, yval)); }

void JAdController::ShowAd(const std::string& at) {
  AdDecision d(*this, "page " + at);
  if (IsAdsdisable) return AdDecision::Note(*this, "ads off for this app version (version rule): nothing shown");
  if (!adsHelper) return AdDecision::Note(*this, "no configuration holder: nothing shown");
  // The loading page is taken out before the lookup because its word is an on/off switch, not the
  // name of an operation.
  if (at == "loading") return ShowLoadingAds();
  if (at == "Null") return Showad();
  const std::string* word = adsHelper->adsPages.Find(at);
  if (!word) return AdDecision::Note(*this, "no such page: nothing shown");
  // The page's word, say "ui", is looked up in the switch table and yields a member pointer, here
  // to Showui; an unknown or empty word yields null.
  const Operation op = OperationFor(*word);
  if (!op) return AdDecision::Note(*this, "word " + Quoted(*word) + " names no operation: nothing shown");
  AdDecision::Note(*this, "word " + Quoted(*word));
  (this->*op)();
}

void JAdController::ShowBanner() {
  AdDecision d(*this, "banner show");
  if (!adsHelper || !adsHelper->showBanner) return AdDecision::Note(*this, "banner switch off: nothing shown");
  if (IsAdsdisable) return AdDecision::Note(*this, "ads off for this app version (version rule): nothing shown");
  JGoogleAds* g = JGoogleAds::instance.get();
  if (!g) return AdDecision::Note(*this, "JGoogleAds not live: nothing shown");
  if (!HasConsent()) return AdDecision::Note(*this, "no consent yet (\"IsAccepted\" below 1): nothing shown");
  AdDecision::Note(*this, "JGoogleAds asked");
  g->ShowBanner();
}

void JAdController::HideBanner() {
  AdDecision d(*this, "banner hide");
  // Consent is not asked here, so a visible banner can be taken down without it.
  if (!adsHelper || !adsHelper->showBanner || IsAdsdisable) return AdDecision::Note(*this, "no banner in use");
  JGoogleAds* g = JGoogleAds::instance.get();
  if (!g) return AdDecision::Note(*this, "JGoogleAds not live");
  AdDecision::Note(*this, "JGoogleAds asked");
  g->HideBanner();
}

// ---------------------------------------------------------------- switch words

bool JAdController::Due(int interval, float timer) {
  // With interval 120, a timer set at 100 and the clock at 190, 120 - 90 leaves 30 s and the ad is
  // held; from 220 on the result is 0 or less and it passes. The value stays in currentTime, a
  // registered field.
  currentTime = static_cast<float>(interval) - (Now() - timer);
  if (currentTime <= 0) {
    AdDecision::Note(*this, "interval " + std::to_string(interval) + " s passed");
    return true;
  }
  AdDecision::Note(*this, "interval " + std::to_string(interval) + " s, " + Seconds(currentTime) + " s to wait: held");
  return false;
}

// What each word shows, behind which interval gate, and which timer it
// restarts (whether or not a network showed the ad: the walk's outcome is
// not used). The words that do more keep operations of their own.
struct JAdController::SwitchWord {
  const char* word;
  Operation operation;   // its name in the registry ("Show" + the word)
  const char* decision;  // how the decision line names it (Own: the operation names itself)
  Kind kind;             // Nothing (a word that only says so), Own (`operation` does it all), or the walk's ad kind
  const char* network;   // the walk's first-network keyword; for Nothing, what the line says
  Timer timer;           // the interval gate's timer (None: no gate)
  Interval interval;
  Timer restarts;

  static const SwitchWord* Find(const std::string& word);
};

const JAdController::SwitchWord* JAdController::SwitchWord::Find(const std::string& word) {
  using C = JAdController;
  using T = Timer;
  using I = Interval;
  // Words match exactly, case included, so "admob" finds nothing. Rows of kind Own leave the other
  // columns blank because their operations do not go through Run. The rows f and fr wait for the
  // shared timer but restart none, while ui, u and mv also restart it and so delay one another.
  static const SwitchWord kWords[] = {
      {"0", &C::Show0, "Show0", Kind::Nothing, "ads off for the page", T::None, I::None, T::None},
      {"ad", &C::Showad, "Showad", Kind::Interstitial, "Google", T::Showad, I::Interstitial, T::Showad},
      {"c", &C::Showc, "Showc", Kind::Interstitial, "Chartboost", T::Showc, I::Interstitial, T::Showc},
      {"ui", &C::Showui, "Showui", Kind::Interstitial, "Unity", T::Shared, I::Interstitial, T::Shared},
      {"f", &C::Showf, "Showf", Kind::Interstitial, "Facebook", T::Shared, I::Interstitial, T::None},
      {"u", &C::Showu, "Showu", Kind::SkipVideo, "Unity", T::Shared, I::Video, T::Shared},
      {"mv", &C::Showmv, "Showmv", Kind::SkipVideo, "Unity", T::Shared, I::Video, T::Shared},
      {"fr", &C::Showfr, "Showfr", Kind::Rewarded, "Facebook", T::Shared, I::Video, T::None},
      {"ivr", &C::Showivr, "", Kind::Own, "", T::None, I::None, T::None},
      {"apl", &C::Showapl, "Showapl", Kind::Nothing, "nothing shown", T::None, I::None, T::None},
      {"Admob", &C::ShowAdmob, "ShowAdmob", Kind::Interstitial, "Google", T::None, I::None, T::None},
      {"ChartBoost", &C::ShowChartBoost, "ShowChartBoost (Showad timer restarted)", Kind::Interstitial, "Chartboost",
       T::None, I::None, T::Showad},
      {"AdColony", &C::ShowAdColony, "ShowAdColony", Kind::Interstitial, "Adcolony", T::None, I::None, T::None},
      {"DirectAds", &C::ShowDirectAds, "", Kind::Own, "", T::None, I::None, T::None},
      {"LoadingAds", &C::ShowLoadingAds, "", Kind::Own, "", T::None, I::None, T::None},
      {"RewardedVideo", &C::ShowRewardedVideo, "", Kind::Own, "", T::None, I::None, T::None},
      {"Banner", &C::ShowBanner, "", Kind::Own, "", T::None, I::None, T::None},
  };
  for (const SwitchWord& w : kWords)
    if (word == w.word) return &w;
  return nullptr;
}

JAdController::Operation JAdController::OperationFor(const std::string& word) {
  const SwitchWord* w = SwitchWord::Find(word);
  return w ? w->operation : nullptr;
}

float* JAdController::TimerOf(Timer t) {
  // Null stands for no timer; Run relies on that both to skip the gate and to skip the restart.
  switch (t) {
    case Timer::Showad: return &previousTime;
    case Timer::Showc: return &previousTimec;
    case Timer::Shared: return &previousTimeu;
    case Timer::None: break;
  }
  return nullptr;
}

void JAdController::Run(const char* word) {
  // The word must be in the table with a kind other than Own, as those passed by the one-line
  // methods below are; Find's result is used directly.
  const SwitchWord& w = *SwitchWord::Find(word);
  if (w.kind == Kind::Nothing) return AdDecision::Note(*this, std::string(w.decision) + ": " + w.network);
  AdDecision d(*this, w.decision);
  // When the gate holds, the return comes before the restart, so asking too early does not
  // lengthen the wait.
  if (float* timer = TimerOf(w.timer)) {
    if (!adsHelper) return;
    const Adstiming& t = adsHelper->adsTiming;
    if (!Due(w.interval == Interval::Video ? t.video : t.interstitial, *timer)) return;
  }
  // Restarted before the walk: its answers come later, as the adapters' events.
  if (float* restarted = TimerOf(w.restarts)) *restarted = Now();
  // Rewarded ads take the longer way because their outcome needs more work: a shown view gets a
  // record, a declined one a message and a callback.
  if (w.kind == Kind::Rewarded) ShowRewardedVideoWithPriority(w.network);
  else Walk(w.kind, w.network);
}

void JAdController::Show0() { Run("0"); }
void JAdController::Showad() { Run("ad"); }
void JAdController::Showc() { Run("c"); }
void JAdController::Showui() { Run("ui"); }
void JAdController::Showf() { Run("f"); }
void JAdController::Showu() { Run("u"); }
void JAdController::Showmv() { Run("mv"); }
void JAdController::Showfr() { Run("fr"); }
void JAdController::Showapl() { Run("apl"); }
void JAdController::ShowAdmob() { Run("Admob"); }
void JAdController::ShowChartBoost() { Run("ChartBoost"); }
void JAdController::ShowAdColony() { Run("AdColony"); }

// The cycle: interstitial, skip video, rewarded video, on the shared timer
// and the interstitial interval.
void JAdController::Showivr() {
  AdDecision d(*this, "Showivr step " + std::to_string(currentIVRCount));
  if (currentIVRCount == 0) currentIVRCount = 1;
  // While the gate holds, the step does not move, so the cycle resumes where it was.
  if (!adsHelper || !Due(adsHelper->adsTiming.interstitial, previousTimeu)) return;
  const Adstiming& t = adsHelper->adsTiming;
  if (currentIVRCount == 1) {
    // The step advances and the timer restarts whatever the walk returned: with interval 120, an
    // interstitial step at 200 is followed by the skip video from 320 on, even if no network had
    // an interstitial.
    Walk(Kind::Interstitial, t.priorityInt.value_or(""));
    currentIVRCount = 2;
    previousTimeu = Now();
  } else if (currentIVRCount == 2) {
    Walk(Kind::SkipVideo, t.priorityVideo.value_or(""));
    currentIVRCount = 3;
    previousTimeu = Now();
  } else if (currentIVRCount == 3) {
    ShowRewardedVideo();
    previousTimeu = Now();
    currentIVRCount = 1;
  } else {
    AdDecision::Note(*this, "no such step: nothing shown");
  }
}

// ---------------------------------------------------------------- rewarded, loading, direct

void JAdController::ShowRewardedVideo() {
  AdDecision d(*this, "rewarded video");
  if (!adsHelper) return AdDecision::Note(*this, "no configuration holder: nothing asked");
  // The version rule reaches this point through the switch, which SetVersionDisableDetail turns
  // off.
  if (!adsHelper->showRewardedVideo) return AdDecision::Note(*this, "rewarded-video switch off: nothing asked");
  if (!JAllCalls::instance) return AdDecision::Note(*this, "no live facade: nothing asked");
  if (!AdsDataHelper::instance) return AdDecision::Note(*this, "no live configuration holder: nothing asked");
  ShowRewardedVideoWithPriority(adsHelper->adsTiming.priorityReward.value_or(""));
}

void JAdController::ShowLoadingAds() {
  AdDecision d(*this, "loading ad");
  if (IsAdsdisable) return AdDecision::Note(*this, "ads off for this app version (version rule): nothing shown");
  if (!adsHelper) return AdDecision::Note(*this, "no configuration holder: nothing shown");
  std::string word = adsHelper->adsPages.loading;
  for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Compared in capitals, so "off" and "Off" work as well. Any other word, an empty one included,
  // goes on to the walk.
  if (word == "OFF") return AdDecision::Note(*this, "loading switch " + Quoted(adsHelper->adsPages.loading) + ": off");
  Walk(Kind::Interstitial, adsHelper->adsTiming.priorityInt.value_or(""));
}

void JAdController::ShowDirectAds() {
  AdDecision d(*this, "direct ad");
  if (IsAdsdisable) return AdDecision::Note(*this, "ads off for this app version (version rule): nothing shown");
  if (!adsHelper) return AdDecision::Note(*this, "no configuration holder: nothing shown");
  Walk(Kind::Interstitial, adsHelper->adsTiming.priorityInt.value_or(""));
}

// ---------------------------------------------------------------- priority walks

JAdController::WalkEnd JAdController::Walk(Kind kind, const std::string& id, std::string* shownBy) {
  enum Net { Google, Unity, Facebook };
  static constexpr Net kFacebookFirst[3] = {Facebook, Google, Unity};
  static constexpr Net kUnityFirst[3] = {Unity, Google, Facebook};
  static constexpr Net kGoogleFirst[3] = {Google, Unity, Facebook};
  // Keywords are compared exactly, and all others fall to the Google order: "Chartboost",
  // "Adcolony" and an empty priority start with JGoogleAds.
  const Net* order = id == "Facebook" ? kFacebookFirst : (id == "Unity" ? kUnityFirst : kGoogleFirst);
  // Indexed by the Kind's value, so the names must stay in the enum's order.
  static const char* const kKind[] = {"interstitial", "skip video", "rewarded video"};
  std::string line = std::string(kKind[static_cast<int>(kind)]) + " from " + Quoted(id);
  // Declined rather than Stopped, so a rewarded request without consent still ends in the
  // unavailable message and the failure callback.
  if (!HasConsent()) {
    AdDecision::Note(*this, line + ": no consent yet (\"IsAccepted\" below 1): no network asked");
    return WalkEnd::Declined;
  }
  for (int i = 0; i < 3; ++i) {
    bool live = false, shown = false;
    const char* name = "";
    switch (order[i]) {
      case Google:
        name = "JGoogleAds";
        if (JGoogleAds* g = JGoogleAds::instance.get()) {
          live = true;
          shown = kind == Kind::Interstitial ? g->ShowInterstitialAd()
                  : kind == Kind::SkipVideo  ? g->ShowSkipVideo()
                                             : g->ShowRewardedVideo();
        }
        break;
      case Unity:
        name = "JUnityAds";
        if (JUnityAds* u = JUnityAds::instance.get()) {
          live = true;
          shown = kind == Kind::Interstitial ? u->ShowInterstitialAd()
                  : kind == Kind::SkipVideo  ? u->ShowSkipVideoAd()
                                             : u->ShowRewardedVideo();
        }
        break;
      case Facebook:
        name = "JFacebookAds";
        if (JFacebookAds* f = JFacebookAds::instance.get()) {
          live = true;
          // A skip-video walk that reaches this adapter asks it for an interstitial; only the
          // rewarded kind has a call of its own here.
          shown = kind == Kind::Rewarded ? f->ShowRewardedVideo() : f->ShowInterstitialAd();
        }
        break;
    }
    // An adapter that is not live ends the walk at once, unlike one that is live but has no ad.
    // With "Facebook" first and no live JFacebookAds, Google and Unity are not asked.
    if (!live) {
      line += std::string(", ") + name + " not live" + (shouldEnableAds ? "" : " (ads not enabled on this device)") +
              ": walk ends";
      AdDecision::Note(*this, line);
      return WalkEnd::Stopped;
    }
    if (shown) {
      // The name doubles as the key into rewardViews_, so a reward report must use the same text,
      // such as "JUnityAds".
      if (shownBy) *shownBy = name;
      line += std::string(", ") + name + " shown";
      AdDecision::Note(*this, line);
      return WalkEnd::Shown;
    }
    line += std::string(", ") + name + " not ready";
  }
  AdDecision::Note(*this, line + ": none shown");
  return WalkEnd::Declined;
}

void JAdController::ShowInterstitialWithPriority(const std::string& id) {
  AdDecision d(*this, "interstitial walk");
  Walk(Kind::Interstitial, id);
}

void JAdController::ShowSkipVideoWithPriority(const std::string& id) {
  AdDecision d(*this, "skip-video walk");
  Walk(Kind::SkipVideo, id);
}

void JAdController::ShowRewardedVideoWithPriority(const std::string& id) {
  AdDecision d(*this, "rewarded walk");
  std::string network;
  // Declined shows the message and calls the failure callback; Stopped, for a missing adapter,
  // does neither.
  switch (Walk(Kind::Rewarded, id, &network)) {
    case WalkEnd::Shown: RewardedViewShown(network); break;
    case WalkEnd::Declined:
      AdDecision::Note(*this, "\"Reward Unavailable\"");
      if (JToastReceiver* t = JReceivers::toast.get()) t->ToastMessage("Reward Unavailable");
      JAllCalls::CallBackVideoFailed();
      break;
    case WalkEnd::Stopped: break;
  }
}

// ---------------------------------------------------------------- one reward per view

void JAdController::RewardedViewShown(const std::string& network) {
  // A fresh record replaces the network's former one, paid or not, so the new view can be paid in
  // its turn.
  rewardViews_[network] = RewardView{};
  lastRewardView_ = network;
}

bool JAdController::ClaimReward(const std::string& reporter) {
  // A report that names no network is credited to the view shown last. With none shown yet, the
  // empty name finds no record and the claim is refused.
  const std::string network = reporter.empty() ? lastRewardView_ : reporter;
  auto it = rewardViews_.find(network);
  if (it == rewardViews_.end() || it->second.paid) {
    bw::Log::Info("Ads: reward report" + (reporter.empty() ? std::string() : " of " + reporter) +
                  " ignored: no unpaid rewarded video of that network (paid already, or never shown)");
    return false;
  }
  // Marked before true is returned: a second report for the same view finds it paid and gets
  // false, so callers must pay only on true.
  it->second.paid = true;
  bw::Log::Info("Ads: rewarded video watched on " + network + (it->second.closed ? " (reported after its close)" : "") +
                ": reward paid");
  return true;
}

void JAdController::RewardedViewEnded(const std::string& network) {
  auto it = rewardViews_.find(network);
  if (it == rewardViews_.end() || it->second.closed) return;
  // Closing keeps the record, so that ClaimReward can still accept a reward reported after the
  // close.
  it->second.closed = true;
  if (!it->second.paid)
    bw::Log::Info("Ads: rewarded video on " + network + " closed before its reward: a reward it reports later pays once");
}

bool JAdController::RewardViewOnScreen(const std::string& network) const {
  auto it = rewardViews_.find(network);
  // Looks at the close alone: a paid view still counts as on screen until it ends.
  return it != rewardViews_.end() && !it->second.closed;
}

bool JAdController::rewardViewOpen() const {
  // Stricter than RewardViewOnScreen. For a single view both are true once it is shown; after
  // ClaimReward this one turns false while the other stays true until RewardedViewEnded. A view
  // closed unpaid is no longer open, though its reward can still be claimed.
  for (const auto& [network, view] : rewardViews_)
    if (!view.paid && !view.closed) return true;
  return false;
}

// The cast picks the one-argument ShowAd from its overloads; the delayed form is not registered.
BW_REFLECT(JAdController) {
  r.Field<&JAdController::IsAdsdisable>("IsAdsdisable")
      .Field<&JAdController::adsHelper>("adsHelper")
      .Field<&JAdController::imagePathUrl>("imagePathUrl")
      .Field<&JAdController::shouldEnableAds>("shouldEnableAds")
      .Field<&JAdController::lowestAndroidVersion>("lowestAndroidVersion")
      .Field<&JAdController::currentIVRCount>("currentIVRCount")
      .Field<&JAdController::currentTime>("currentTime")
      .Field<&JAdController::previousTime>("previousTime")
      .Field<&JAdController::previousTimec>("previousTimec")
      .Field<&JAdController::previousTimeu>("previousTimeu")
      .Method<&JAdController::rewardViewOpen>("rewardViewOpen")
      .Method<static_cast<void (JAdController::*)(const std::string&)>(&JAdController::ShowAd)>("ShowAd")
      .Method<&JAdController::ShowBanner>("ShowBanner")
      .Method<&JAdController::HideBanner>("HideBanner")
      .Method<&JAdController::InitializeAdsAfterAgeSelection>("InitializeAdsAfterAgeSelection")
      .Method<&JAdController::ShouldEnableAds>("ShouldEnableAds")
      .Method<&JAdController::InitializeAds>("InitializeAds")
      .Method<&JAdController::CreateBanner>("CreateBanner")
      .Method<&JAdController::SetIVRTimer>("SetIVRTimer")
      .Method<&JAdController::AddPushWoosh>("AddPushWoosh")
      .Method<&JAdController::Show0>("Show0")
      .Method<&JAdController::Showad>("Showad")
      .Method<&JAdController::Showc>("Showc")
      .Method<&JAdController::Showui>("Showui")
      .Method<&JAdController::Showf>("Showf")
      .Method<&JAdController::Showu>("Showu")
      .Method<&JAdController::Showmv>("Showmv")
      .Method<&JAdController::Showfr>("Showfr")
      .Method<&JAdController::Showivr>("Showivr")
      .Method<&JAdController::Showapl>("Showapl")
      .Method<&JAdController::ShowAdmob>("ShowAdmob")
      .Method<&JAdController::ShowChartBoost>("ShowChartBoost")
      .Method<&JAdController::ShowAdColony>("ShowAdColony")
      .Method<&JAdController::ShowRewardedVideo>("ShowRewardedVideo")
      .Method<&JAdController::ShowLoadingAds>("ShowLoadingAds")
      .Method<&JAdController::ShowDirectAds>("ShowDirectAds")
      .Method<&JAdController::ShowInterstitialWithPriority>("ShowInterstitialWithPriority")
      .Method<&JAdController::ShowSkipVideoWithPriority>("ShowSkipVideoWithPriority")
      .Method<&JAdController::ShowRewardedVideoWithPriority>("ShowRewardedVideoWithPriority");
}
