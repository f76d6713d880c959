/*
 * Defines the tunable values behind the simulated ad, messaging and game-services SDKs, with their
 * defaults, ranges, allowed words and descriptions. Ad load time and fill rate exist on two
 * levels: a shared setting with a default, and one per network without. LoadSeconds and FillRate
 * look the network up by name and prefer its own value when one was given, else they read the
 * shared one. The settings are static objects, so another file's static initialisers must not
 * count on them being built yet.
 */
#include "platform/sdk/SdkSettings.hpp"

#include "platform/sdk/AdNetworks.hpp"

namespace bw {

namespace {

constexpr const char* kTable = "platform/sdk";
constexpr double kLongest = 600;  // seconds: any longer and an ad never finishes in a session

using Number = Setting<float>;
using Text = Setting<std::string>;

}  // namespace

const Number SdkSettings::adLoadSeconds(kTable, {.name = "adLoadSeconds", .value = 1, .unit = "s", .min = 0,
                                                 .max = kLongest, .about = "how long an ad takes to load"});
const Number SdkSettings::adFillRate(kTable, {.name = "adFillRate", .value = 1, .min = 0, .max = 1,
                                              .about = "the share of ad loads that fill"});
const Number SdkSettings::adCloseSeconds(kTable, {.name = "adCloseSeconds", .value = 3, .unit = "s", .min = 0,
                                                  .max = kLongest,
                                                  .about = "how long an interstitial shows before its close control"});
const Number SdkSettings::adRewardSeconds(kTable, {.name = "adRewardSeconds", .value = 5, .unit = "s", .min = 0,
                                                   .max = kLongest,
                                                   .about = "how long a rewarded video counts down before it pays"});
// This is the share that remains, not the share taken away: 0.2 leaves a fifth of the volume, 0
// silences the game and 1 leaves it unchanged.
const Number SdkSettings::adAudioDuck(kTable, {.name = "adAudioDuck", .value = 0.2f, .min = 0, .max = 1,
                                               .about = "the game's volume, as a share, while an ad shows"});
const Setting<bool> SdkSettings::vendorAdsSupported(
    kTable, {.name = "vendorAdsSupported", .value = true, .about = "whether the engine-vendor network runs here"});

namespace {

// The networks that load ads; each may have its own load time and fill rate.
struct PerNetwork {
  // Find compares this by content, but only the pointer is kept, so the text must live as long as
  // the table.
  const char* network;
  Number loadSeconds;
  Number fillRate;
};

// No row sets a `value`: the fallback is chosen in LoadSeconds and FillRate, and `valueNote`
// merely describes it, so a change there must be repeated in these notes.
PerNetwork kNetworks[] = {
    {AdNetworks::kAdMob,
     Number(kTable, {.name = "admobLoadSeconds", .unit = "s", .min = 0, .max = kLongest,
                     .about = "the mobile-ads network's own load time", .valueNote = "`adLoadSeconds`"}),
     Number(kTable, {.name = "admobFillRate", .min = 0, .max = 1, .about = "the mobile-ads network's own fill rate",
                     .valueNote = "`adFillRate`"})},
    {AdNetworks::kAudience,
     Number(kTable, {.name = "audienceLoadSeconds", .unit = "s", .min = 0, .max = kLongest,
                     .about = "the audience network's own load time", .valueNote = "`adLoadSeconds`"}),
     Number(kTable, {.name = "audienceFillRate", .min = 0, .max = 1, .about = "the audience network's own fill rate",
                     .valueNote = "`adFillRate`"})},
    {AdNetworks::kVendor,
     Number(kTable, {.name = "vendorLoadSeconds", .unit = "s", .min = 0, .max = kLongest,
                     .about = "the engine-vendor network's own load time", .valueNote = "`adLoadSeconds`"}),
     Number(kTable, {.name = "vendorFillRate", .min = 0, .max = 1, .about = "the engine-vendor network's own fill rate",
                     .valueNote = "`adFillRate`"})},
};

// Matches the exact name, case included. The result points into the static table, and null means
// the network has no settings of its own.
const PerNetwork* Find(const std::string& network) {
  for (const PerNetwork& n : kNetworks)
    if (network == n.network) return &n;
  return nullptr;
}

}  // namespace

const Text SdkSettings::mobileBackendDependencyStatus(
    kTable, {.name = "mobileBackendDependencyStatus",
             .value = "Available",
             .words = {"Available", "Missing", "Disabled", "UpdateRequired", "Updating", "PermissionDenied", "Invalid",
                       "Other"},
             .about = "what the mobile backend's dependency check ends with"});
const Text SdkSettings::messagingToken(kTable, {.name = "messagingToken",
                                                .about = "the messaging registration token",
                                                .valueNote = "one made up on first use and kept"});
const Text SdkSettings::gameServicesSignIn(kTable, {.name = "gameServicesSignIn",
                                                    .value = "success",
                                                    .words = {"success", "failure"},
                                                    .about = "how a game-services sign-in ends"});
const Text SdkSettings::gameServicesPlayerName(
    kTable, {.name = "gameServicesPlayerName", .value = "Player", .about = "the local player's name"});

// What counts is whether a value was given, not its size: with `adLoadSeconds` at 1 and
// `admobLoadSeconds` given as 0, the mobile-ads network gets 0 s. A name without a row gets 1.
float SdkSettings::LoadSeconds(const std::string& network) {
  const PerNetwork* n = Find(network);
  return n ? n->loadSeconds.Given().value_or(adLoadSeconds.Get()) : adLoadSeconds.Get();
}

// The fallback is settled separately from the load time, so a network given only its own load time
// still uses the shared fill rate.
float SdkSettings::FillRate(const std::string& network) {
  const PerNetwork* n = Find(network);
  return n ? n->fillRate.Given().value_or(adFillRate.Get()) : adFillRate.Get();
}

}  // namespace bw
