/*
 * Simulates ad networks in one process-wide Hub, without locks, so it relies on being called from
 * one thread. StartLoad files a load with a due time, and BeginShow puts up the single full-screen
 * ad, lowers the game's volume and queues its events. Pump drives both: it answers due loads,
 * advances the ad on screen, then delivers queued events to the sink of the show they name. A show
 * that ends moves to a last-shown entry for its network, so its closing and later events still
 * find their sink.
 */
#include "platform/sdk/AdNetworks.hpp"

#include <algorithm>
#include <map>

#include "platform/audio/AudioDevice.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/AdOverlay.hpp"
#include "platform/sdk/AdSdkService.hpp"
#include "platform/sdk/AppLovinAdEvents.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/sdk/VendorAds.hpp"

namespace bw {

namespace {

constexpr size_t kRequestsKept = 200;

struct Load {
  uint64_t id;
  std::string network;
  AdKind kind;
  double due;
  AdNetworks::LoadDone done;
};

struct Show {
  uint64_t id = 0;
  std::string network;
  AdKind kind = AdKind::Interstitial;
  AdNetworks::ShowSink sink;
  double start = 0;
  bool rewarded = false;
  bool closed = false;
};

// The arrays are indexed by AdKind, so a new kind needs them widened, along with the one in
// AdNetworkState.
struct Network {
  AdNetworkState state;
  double fillCredit[4] = {};  // spreads the fill rate evenly over loads
  std::optional<std::string> failNext[4];
};

struct Hub {
  std::map<std::string, Network, std::less<>> networks;
  std::vector<Load> loads;
  std::optional<Show> showing;
  std::map<std::string, Show, std::less<>> lastShown;  // by network, for late events
  std::vector<std::pair<uint64_t, AdShowEvent>> events;
  // Loads and shows share this counter. It starts at 1, which leaves 0 free for BeginShow to mean
  // that no show began.
  uint64_t nextId = 1;
  float volumeBefore = 1.f;
  Ref<AdOverlay> overlay;
};

Hub& H() {
  static Hub hub;
  return hub;
}

// Creates the network's entry on first use. References stay valid while others are added, since
// map nodes do not move.
Network& Net(const std::string& name) { return H().networks[name]; }
int K(AdKind k) { return static_cast<int>(k); }

// Without an engine the clock stands at 0, so a load with a latency above zero does not come due
// until SetReady clears its due time.
double Now() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->realTime() : 0.0;
}

void EnsurePumped() {
  if (Engine* e = Engine::CurrentOrNull()) e->Service<AdSdkService>();
}

// Made on first need and kept across scene loads. Null without an engine, so callers test the
// result.
AdOverlay* Overlay() {
  Hub& h = H();
  if (!h.overlay) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    GameObject& o = e->CreateObject("AdOverlay");
    o.KeepAcrossLoads();
    h.overlay = &o.AddComponent<AdOverlay>();
  }
  return h.overlay.get();
}

const char* Title(const std::string& network) {
  if (network == AdNetworks::kAdMob) return "Mobile Ads test ad";
  if (network == AdNetworks::kAudience) return "Audience test ad";
  if (network == AdNetworks::kVendor) return "Vendor Ads test ad";
  return "Test ad";
}

// Only stores the event; Pump delivers it. Nothing that queues an event calls a sink directly.
void Queue(uint64_t id, AdShowEvent ev) { H().events.push_back({id, ev}); }

// Takes the ad off screen and restores the volume saved by BeginShow. The show is copied to
// lastShown before it is reset, because the Closed event queued here is delivered later and Find
// must still reach the sink. Does nothing when no ad is up.
void EndShow(bool withEvent) {
  Hub& h = H();
  if (!h.showing) return;
  if (withEvent) Queue(h.showing->id, AdShowEvent::Closed);
  h.showing->closed = true;
  h.lastShown[h.showing->network] = *h.showing;
  Net(h.showing->network).state.showing.clear();
  h.showing.reset();
  if (AdOverlay* o = h.overlay.get()) o->HideScreen();
  AudioDevice::SetMasterVolume(h.volumeBefore);
}

// The show an event names: the one on screen, else the network's last.
Show* Find(uint64_t id) {
  Hub& h = H();
  if (h.showing && h.showing->id == id) return &*h.showing;
  for (auto& [name, s] : h.lastShown)
    if (s.id == id) return &s;
  return nullptr;
}

}  // namespace

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Video: return "video";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Banner: return "banner";
  }
  return "interstitial";
}

// Leaves `kind` untouched when the name is unknown.
bool AdKindFromName(std::string_view name, AdKind& kind) {
  for (AdKind k : {AdKind::Interstitial, AdKind::Video, AdKind::Rewarded, AdKind::Banner})
    if (name == AdKindName(k)) {
      kind = k;
      return true;
    }
  return false;
}

bool AdNetworks::IsNetwork(std::string_view n) {
  return n == kAdMob || n == kAudience || n == kVendor || n == kAppLovin;
}

// Never calls `done` itself, even with no latency: the answer comes from a Pump. The returned id
// is for CancelLoad.
uint64_t AdNetworks::StartLoad(const std::string& network, AdKind kind, const std::string& unit,
                               std::optional<bool> childDirected, LoadDone done) {
  EnsurePumped();
  Hub& h = H();
  Network& n = Net(network);
  n.state.requests.push_back({network, kind, unit, childDirected});
  if (n.state.requests.size() > kRequestsKept) n.state.requests.erase(n.state.requests.begin());
  n.state.kinds[K(kind)].loading += 1;
  const uint64_t id = h.nextId++;
  h.loads.push_back({id, network, kind, Now() + SdkSettings::LoadSeconds(network), std::move(done)});
  return id;
}

// Drops the load without calling its callback and takes it off the loading count. An id that is no
// longer outstanding is ignored.
void AdNetworks::CancelLoad(uint64_t id) {
  Hub& h = H();
  for (auto it = h.loads.begin(); it != h.loads.end(); ++it) {
    if (it->id != id) continue;
    Net(it->network).state.kinds[K(it->kind)].loading -= 1;
    h.loads.erase(it);
    return;
  }
}

void AdNetworks::MarkInitialized(const std::string& network, const std::string& with) {
  EnsurePumped();
  Network& n = Net(network);
  n.state.initialized = true;
  n.state.initializedWith = with;
}

// A network not heard of yet counts as ready, matching the default in AdKindState, and asking does
// not create an entry for it.
bool AdNetworks::IsReady(const std::string& network, AdKind kind) {
  auto it = H().networks.find(network);
  return it == H().networks.end() || it->second.state.kinds[K(kind)].ready;
}

// Does not check IsReady; that is left to the caller. Opened, and Started for a rewarded video,
// are only queued here, so the caller has the show id before its sink is first called.
uint64_t AdNetworks::BeginShow(const std::string& network, AdKind kind, ShowSink sink) {
  EnsurePumped();
  Hub& h = H();
  if (h.showing) return 0;
  Show s;
  s.id = h.nextId++;
  s.network = network;
  s.kind = kind;
  s.sink = std::move(sink);
  s.start = Now();
  h.showing = s;
  Network& n = Net(network);
  n.state.kinds[K(kind)].shows += 1;
  n.state.showing = AdKindName(kind);
  Queue(s.id, AdShowEvent::Opened);
  if (kind == AdKind::Rewarded) Queue(s.id, AdShowEvent::Started);
  // Saved before lowering, as EndShow and Reset put this value back. A volume of 0.5 with a duck
  // of 0.2 plays at 0.1.
  h.volumeBefore = AudioDevice::GetMasterVolume();
  AudioDevice::SetMasterVolume(h.volumeBefore * SdkSettings::adAudioDuck.Get());
  if (AdOverlay* o = Overlay()) o->ShowScreen(Title(network), AdKindName(kind));
  return s.id;
}

// Clears the sink wherever the show may be and removes its waiting events. An ad on screen keeps
// running, so the lowered volume and the overlay stay until it ends.
void AdNetworks::AbandonShow(uint64_t showId) {
  Hub& h = H();
  if (h.showing && h.showing->id == showId) h.showing->sink = nullptr;
  std::erase_if(h.lastShown, [&](const auto& kv) { return kv.second.id == showId; });
  std::erase_if(h.events, [&](const auto& e) { return e.first == showId; });
}

bool AdNetworks::IsShowing() { return H().showing.has_value(); }

void AdNetworks::CloseShowing() { EndShow(true); }

void AdNetworks::SetBanner(const std::string& network, bool visible) {
  EnsurePumped();
  AdNetworkState& st = Net(network).state;
  // Counts only the change from hidden to visible; repeated calls with true add nothing.
  if (visible && !st.bannerVisible) st.kinds[K(AdKind::Banner)].shows += 1;
  st.bannerVisible = visible;
  bool any = false;
  // The networks share one strip, so hiding one banner must not hide it while another network's is
  // still visible.
  for (auto& [name, n] : H().networks) any = any || n.state.bannerVisible;
  if (AdOverlay* o = Overlay()) o->SetBanner(any);
}

void AdNetworks::SetReady(const std::string& network, AdKind kind, bool ready) {
  EnsurePumped();
  Hub& h = H();
  Net(network).state.kinds[K(kind)].ready = ready;
  for (Load& l : h.loads)
    if (l.network == network && l.kind == kind) l.due = 0;  // answers in the next pump
  // A full credit makes the next load fill whatever the fill rate: at a rate of 0.25 it reaches
  // 1.25, fills and leaves 0.25.
  if (ready) Net(network).fillCredit[K(kind)] = 1.f;        // the next answer fills
  if (network == kVendor) VendorAds::SetPlacementReady(kind, ready);
}

void AdNetworks::FailNextLoad(const std::string& network, AdKind kind, const std::string& message) {
  // An empty message is replaced because Pump takes an empty error to mean that the load filled.
  Net(network).failNext[K(kind)] = message.empty() ? "Internal error" : message;
}

bool AdNetworks::Raise(const std::string& network, const std::string& event, std::string* why) {
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  if (!IsNetwork(network)) return fail("no network " + network);
  if (network == kAppLovin) {
    EnsurePumped();
    return AppLovinAdEvents::Raise(event) ? true : fail("no listener for AppLovin events");
  }
  Hub& h = H();
  const Show* s = nullptr;
  // The ad on screen comes before the last one shown, so a late reward or click reaches a closed
  // ad only when the network has none up.
  if (h.showing && h.showing->network == network) s = &*h.showing;
  else if (auto it = h.lastShown.find(network); it != h.lastShown.end()) s = &it->second;
  if (!s) return fail(network + " has shown no ad");
  const bool onScreen = !s->closed;
  const uint64_t id = s->id;
  if (event == "reward") Queue(id, AdShowEvent::Rewarded);
  else if (event == "click") Queue(id, AdShowEvent::Clicked);
  else if (event == "leave") Queue(id, AdShowEvent::LeftApplication);
  else if (event == "close" || event == "skip" || event == "fail") {
    // Reward, click and leave may come after closing, but these three end the show and so need it
    // on screen. A fail sends Failed and then Closed.
    if (!onScreen) return fail(network + " has no ad on screen");
    if (event == "fail") Queue(id, AdShowEvent::Failed);
    EndShow(true);
  } else {
    return fail("unknown event " + event + " (close, reward, skip, click, leave, fail)");
  }
  return true;
}

AdNetworkState AdNetworks::State(const std::string& network) { return Net(network).state; }

// Works in three steps: loads, the ad on screen, events. Events queued by the first two therefore
// go out in the same call.
void AdNetworks::Pump() {
  Hub& h = H();
  const double now = Now();

  // Loads that are due answer, in the order they were made.
  std::vector<Load> due;
  std::erase_if(h.loads, [&](Load& l) {
    if (l.due > now) return false;
    due.push_back(std::move(l));
    return true;
  });
  // The due loads have already left the hub, so a callback may start another load without
  // disturbing this loop; the new one waits for a later Pump.
  for (Load& l : due) {
    Network& n = Net(l.network);
    AdKindState& ks = n.state.kinds[K(l.kind)];
    ks.loading -= 1;
    std::string error;
    // A forced failure outranks readiness and the fill rate, is used up by one load and leaves the
    // credit as it was.
    if (n.failNext[K(l.kind)]) {
      error = *n.failNext[K(l.kind)];
      n.failNext[K(l.kind)].reset();
    } else if (!ks.ready) {
      error = "No fill";
    } else {
      double& credit = n.fillCredit[K(l.kind)];
      // Each load adds the fill rate, and a whole credit buys one fill. At 0.5 the first load
      // reaches 0.5 and gets no fill, the second reaches 1.0, fills and returns to 0. The small
      // tolerance allows for rounding in the sum.
      credit += std::clamp(SdkSettings::FillRate(l.network), 0.f, 1.f);
      if (credit >= 1.0 - 1e-9) credit -= 1.0;
      else error = "No fill";
    }
    if (error.empty()) ks.fills += 1;
    else ks.noFills += 1;
    if (l.done) l.done(error.empty(), error);
  }

  // The ad on screen moves on: close control, countdown, reward, close.
  if (h.showing) {
    Show& s = *h.showing;
    const double shownFor = now - s.start;
    AdOverlay* o = h.overlay.get();
    if (s.kind == AdKind::Rewarded) {
      const float length = SdkSettings::adRewardSeconds.Get();
      // Rounds up, so the count reaches 0 only when the video is over: 1.2 seconds into 5 shows 4.
      // The lower bound covers a frame that lands past the end.
      if (o) o->SetCountdown(std::max(0, static_cast<int>(std::ceil(length - shownFor))));
      if (shownFor >= length && !s.rewarded) {
        s.rewarded = true;
        Queue(s.id, AdShowEvent::Rewarded);
        // Queued after Rewarded, so the sink hears of the reward before the close. This call
        // resets the show that `s` refers to, so `s` must not be used afterwards.
        EndShow(true);
      }
    } else if (o) {
      o->SetClosable(shownFor >= SdkSettings::adCloseSeconds.Get());
    }
  }

  // Events go out in the order they happened; a handler may show the next ad.
  std::vector<std::pair<uint64_t, AdShowEvent>> events = std::exchange(h.events, {});
  for (auto& [id, ev] : events) {
    // Looked up again for each event, because an earlier handler may have abandoned or replaced
    // the show.
    Show* s = Find(id);
    if (!s || !s->sink) continue;
    ShowSink sink = s->sink;  // the handler may end or replace the show
    sink(ev);
  }
}

// The volume is restored first, while it is still known that an ad was up. The id counter is not
// reset, so an id kept from before cannot match a new load or show.
void AdNetworks::Reset() {
  Hub& h = H();
  if (h.showing) AudioDevice::SetMasterVolume(h.volumeBefore);
  h.networks.clear();
  h.loads.clear();
  h.showing.reset();
  h.lastShown.clear();
  h.events.clear();
  h.overlay.reset();
  VendorAds::Reset();
  AppLovinAdEvents::Reset();
}

}  // namespace bw
