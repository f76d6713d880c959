/*
 * Reports the state of the simulated ad networks, after applying any changes the command asks for
 * to one of them. Without a name it only reports, for all four. With one, name and kind are
 * checked before anything changes, then "ready", "fail" and "event" are applied in that order, and
 * the state is read last so that the answer shows their effect. Bad fields throw, for the driver
 * to turn into an error answer.
 */
#include "app/DriverNetwork.hpp"

#include <stdexcept>

#include "app/Driver.hpp"
#include "platform/sdk/AdNetworks.hpp"

using Json = nlohmann::json;

namespace {

constexpr size_t kRequestsShown = 10;

Json StateOf(const std::string& name) {
  const bw::AdNetworkState s = bw::AdNetworks::State(name);
  Json kinds = Json::object();
  for (bw::AdKind k : {bw::AdKind::Interstitial, bw::AdKind::Video, bw::AdKind::Rewarded, bw::AdKind::Banner}) {
    const bw::AdKindState& ks = s.kinds[static_cast<int>(k)];
    kinds[bw::AdKindName(k)] = {{"ready", ks.ready},
                                {"loading", ks.loading},
                                {"fills", ks.fills},
                                {"noFills", ks.noFills},
                                {"shows", ks.shows}};
  }
  Json requests = Json::array();
  // Compared before subtracting, because size_t would wrap below zero. With 25 requests this
  // starts at 15 and shows the last ten; with 4 it starts at 0. "requestCount" still gives the
  // full number.
  const size_t from = s.requests.size() > kRequestsShown ? s.requests.size() - kRequestsShown : 0;
  for (size_t i = from; i < s.requests.size(); ++i) {
    const bw::AdRequestRecord& r = s.requests[i];
    // Null for "childDirected" means the request carried no such setting, which is different from
    // false.
    requests.push_back({{"kind", bw::AdKindName(r.kind)},
                        {"unit", r.unit},
                        {"childDirected", r.childDirected ? Json(*r.childDirected) : Json(nullptr)}});
  }
  return {{"name", name},         {"initialized", s.initialized},     {"initializedWith", s.initializedWith},
          {"showing", s.showing}, {"banner", s.bannerVisible},        {"kinds", kinds},
          {"requests", requests}, {"requestCount", s.requests.size()}};
}

}  // namespace

Json DriverNetwork::Handle(const Json& cmd) {
  const char* const names[] = {bw::AdNetworks::kAdMob, bw::AdNetworks::kAudience, bw::AdNetworks::kVendor,
                               bw::AdNetworks::kAppLovin};
  if (!Driver::Has(cmd, "name")) {
    Json all = Json::object();
    for (const char* n : names) all[n] = StateOf(n);
    return {{"ok", true}, {"networks", all}};
  }
  const std::string name = Driver::Text(cmd, "name");
  if (!bw::AdNetworks::IsNetwork(name))
    throw std::invalid_argument("\"name\" is one of admob, audience, vendor, applovin, not \"" + name + "\"");
  const bool controls = Driver::Has(cmd, "ready") || Driver::Has(cmd, "fail");
  // The starting value is never acted on: "ready" and "fail" make "kind" required, and an event
  // does not use it. A kind given without them is still checked for spelling.
  bw::AdKind kind = bw::AdKind::Interstitial;
  if (controls || Driver::Has(cmd, "kind")) {
    const std::string k = Driver::Text(cmd, "kind");
    if (!bw::AdKindFromName(k, kind))
      throw std::invalid_argument("\"kind\" is one of interstitial, video, rewarded, banner, not \"" + k + "\"");
  }
  if (Driver::Has(cmd, "ready")) bw::AdNetworks::SetReady(name, kind, Driver::Flag(cmd, "ready"));
  if (Driver::Has(cmd, "fail")) {
    // A text fails the next load with that message, true fails it with none, and false does
    // nothing. Other kinds of value are refused by Flag.
    const bool isText = cmd["fail"].is_string();
    const std::string message = isText ? Driver::Text(cmd, "fail") : "";
    if (isText || Driver::Flag(cmd, "fail")) bw::AdNetworks::FailNextLoad(name, kind, message);
  }
  if (Driver::Has(cmd, "event")) {
    std::string why;
    // A refused event answers with its reason, but a "ready" or "fail" from the same command has
    // already taken effect.
    if (!bw::AdNetworks::Raise(name, Driver::Text(cmd, "event"), &why)) return {{"ok", false}, {"error", why}};
  }
  return {{"ok", true}, {"network", StateOf(name)}};
}
