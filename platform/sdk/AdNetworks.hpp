#pragma once
// The simulated ad networks behind the SDK wrappers of this folder (an
// AdMob-like, an Audience-Network-like, an engine-vendor-like SDK and a
// source of AppLovin event texts): loads with a latency and a fill rate,
// one full-screen ad on screen at a time, the banner strip, and the controls
// that tests and the driver's `network` command use.
//
// Everything runs on the main thread: loads finish, and ad events are
// raised, in Pump(), which the engine runs once a frame (AdSdkService).
// Clocks are real seconds, so ads count down while the game is paused.
//
// Settings (bw::Config), each also per network as e.g. "admobFillRate":
//   adLoadSeconds   1.0  real seconds from a load request to its answer
//   adFillRate      1.0  share of loads that fill (0..1), spread evenly
//   adCloseSeconds  3.0  an interstitial's close control appears after this
//   adRewardSeconds 5.0  a rewarded video's length
//   adAudioDuck     0.2  game audio gain while a full-screen ad is up
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class AdKind { Interstitial, Video, Rewarded, Banner };
// "interstitial", "video", "rewarded", "banner".
const char* AdKindName(AdKind kind);
bool AdKindFromName(std::string_view name, AdKind& kind);

// What happens to a full-screen ad, for the SDK wrapper to translate.
enum class AdShowEvent { Opened, Started, Rewarded, Clicked, LeftApplication, Failed, Closed };

// One load request as a network received it.
struct AdRequestRecord {
  std::string network;
  AdKind kind = AdKind::Interstitial;
  std::string unit;
  // The request's child-directed tag: absent when the request did not set it.
  std::optional<bool> childDirected;
};

struct AdKindState {
  int loading = 0;    // outstanding loads
  int fills = 0;      // loads answered with an ad
  int noFills = 0;    // loads answered with an error
  int shows = 0;      // ads put on screen
  bool ready = true;  // false: loads answer "No fill" until set ready again
};

struct AdNetworkState {
  bool initialized = false;
  std::string initializedWith;            // app id or game id given at initialisation
  AdKindState kinds[4];                   // by AdKind
  std::vector<AdRequestRecord> requests;  // the last 200
  std::string showing;                    // kind on screen, "" when none
  bool bannerVisible = false;
};

class AdNetworks {
 public:
  static constexpr const char* kAdMob = "admob";
  static constexpr const char* kAudience = "audience";
  static constexpr const char* kVendor = "vendor";
  static constexpr const char* kAppLovin = "applovin";
  static bool IsNetwork(std::string_view name);

  // ---- for the SDK wrappers
  using LoadDone = std::function<void(bool filled, const std::string& error)>;
  // Answers in a later Pump, after the network's latency.
  static uint64_t StartLoad(const std::string& network, AdKind kind, const std::string& unit,
                            std::optional<bool> childDirected, LoadDone done);
  static void CancelLoad(uint64_t id);
  static void MarkInitialized(const std::string& network, const std::string& with);
  // False while the kind is set not ready: a loaded ad of it cannot be shown.
  static bool IsReady(const std::string& network, AdKind kind);

  // Puts a full-screen ad up; 0 when one is already up. `sink` hears its
  // events (from the next Pump on) until it closes.
  using ShowSink = std::function<void(AdShowEvent)>;
  static uint64_t BeginShow(const std::string& network, AdKind kind, ShowSink sink);
  // The ad's owner went away: an ad on screen stays until it is closed, but
  // none of its events go out any more.
  static void AbandonShow(uint64_t showId);
  static bool IsShowing();
  // The close control: ends the interstitial on screen (a rewarded video
  // closed early pays nothing).
  static void CloseShowing();

  // The banner strip: shown while any network's banner is visible.
  static void SetBanner(const std::string& network, bool visible);

  // ---- controls
  // true: outstanding loads of the kind fill now, later ones fill as usual;
  // false: ads of the kind already loaded cannot be shown and loads answer
  // "No fill", until set ready again.
  static void SetReady(const std::string& network, AdKind kind, bool ready);
  // The next load of the kind answers with this error.
  static void FailNextLoad(const std::string& network, AdKind kind, const std::string& message);
  // Raises an event on the network's ad on screen, or on the one it showed
  // last: "close", "reward", "skip", "click", "leave", "fail". For
  // "applovin" the event is the text delivered to the listener. False with
  // `why` when nothing can take it.
  static bool Raise(const std::string& network, const std::string& event, std::string* why = nullptr);
  static AdNetworkState State(const std::string& network);

  // Main thread, once a frame: due loads answer, ads on screen move on.
  static void Pump();
  // Everything back to the start (tests).
  static void Reset();
};

}  // namespace bw
