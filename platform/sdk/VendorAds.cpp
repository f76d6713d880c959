/*
 * Keeps three ad placements loaded and turns the events of a show into one result for the caller.
 * Initialize starts a load for each placement, and the load's callback marks it ready or tries
 * again. Show uses up that readiness, starts the next load and reports once the ad closes, or at
 * once when it can't begin.
 */
#include "platform/sdk/VendorAds.hpp"

#include "platform/sdk/SdkSettings.hpp"

namespace bw {

namespace {

struct Placement {
  const char* id;
  AdKind kind;
  bool ready = false;
  // Nonzero while a load is in flight, which keeps Load from starting a second one.
  uint64_t load = 0;
};

struct State {
  bool initialized = false;
  std::string gameId;
  Placement placements[3] = {
      {"display", AdKind::Interstitial}, {"video", AdKind::Video}, {"rewardedVideo", AdKind::Rewarded}};
};

State& S() {
  static State s;
  return s;
}

Placement* Find(const std::string& id) {
  for (Placement& p : S().placements)
    if (id == p.id) return &p;
  return nullptr;
}

void Load(Placement& p) {
  if (p.load) return;
  p.load =
      AdNetworks::StartLoad(AdNetworks::kVendor, p.kind, p.id, std::nullopt, [&p](bool filled, const std::string&) {
        // Cleared before the retry below, since Load returns early while it is nonzero.
        p.load = 0;
        p.ready = filled;
        if (!filled) Load(p);  // the network keeps trying by itself
      });
}

}  // namespace

bool VendorAds::IsSupported() { return SdkSettings::vendorAdsSupported.Get(); }

void VendorAds::Initialize(const std::string& gameId) {
  State& s = S();
  if (s.initialized) return;
  s.initialized = true;
  s.gameId = gameId;
  AdNetworks::MarkInitialized(AdNetworks::kVendor, gameId);
  for (Placement& p : s.placements) Load(p);
}

bool VendorAds::IsInitialized() { return S().initialized; }

bool VendorAds::IsReady() { return IsReady(kDefaultPlacement); }

bool VendorAds::IsReady(const std::string& placementId) {
  const Placement* p = Find(placementId);
  return S().initialized && p && p->ready;
}

void VendorAds::Show(const std::string& placementId) { Show(placementId, {}); }

void VendorAds::Show(const std::string& placementId, ShowOptions options) {
  Placement* p = Find(placementId);
  std::weak_ptr<char> owner = options.owner ? options.owner->LifeToken() : std::weak_ptr<char>();
  const bool owned = options.owner != nullptr;
  // `owned` is kept apart because an empty weak pointer also counts as expired; without it, a
  // caller that named no owner would get no result.
  auto report = [cb = options.resultCallback, owner, owned](ShowResult r) {
    if (cb && (!owned || !owner.expired())) cb(r);
  };
  if (!IsReady(placementId)) {
    report(ShowResult::Failed);
    return;
  }
  struct Outcome {
    bool completed = false, failed = false;
  };
  // Shared because the events arrive in separate calls and the result waits for Closed: Rewarded
  // then Closed gives Finished, Closed alone gives Skipped, and Failed outranks both.
  auto outcome = std::make_shared<Outcome>();
  const uint64_t id = AdNetworks::BeginShow(AdNetworks::kVendor, p->kind, [outcome, report](AdShowEvent ev) {
    if (ev == AdShowEvent::Rewarded) outcome->completed = true;
    if (ev == AdShowEvent::Failed) outcome->failed = true;
    if (ev == AdShowEvent::Closed)
      report(outcome->failed ? ShowResult::Failed : (outcome->completed ? ShowResult::Finished : ShowResult::Skipped));
  });
  if (!id) {
    report(ShowResult::Failed);
    return;
  }
  p->ready = false;
  Load(*p);
}

void VendorAds::SetPlacementReady(AdKind kind, bool ready) {
  for (Placement& p : S().placements)
    if (p.kind == kind && !ready) p.ready = false;
}

void VendorAds::Reset() { S() = State{}; }

}  // namespace bw
