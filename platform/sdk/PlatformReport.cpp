/*
 * Answers one driver command in two steps: it checks and applies the optional controls, then
 * gathers a JSON snapshot from the simulated SDKs. Each helper turns one SDK's records into a JSON
 * value, and Handle puts them together in one reply. A malformed control ends the command early
 * with an error in place of the snapshot. Nothing is kept here between commands; all state lives
 * in the SDKs and their settings.
 */
#include "platform/sdk/PlatformReport.hpp"

#include "platform/device/Device.hpp"
#include "platform/sdk/Clipboard.hpp"
#include "platform/sdk/GameServicesSdk.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/MobileBackendSdk.hpp"
#include "platform/sdk/OutsideApp.hpp"
#include "platform/sdk/PlatformOverlay.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/sdk/Toasts.hpp"

namespace bw {

namespace {

using Json = nlohmann::json;

Json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

// Applies the controls; an error text when one is malformed (nothing is applied then).
std::string Control(const Json& cmd) {
  // is_object is tested first because value() throws on anything but an object. A missing "from"
  // becomes null and so fails the string test.
  if (cmd.contains("message") && !(cmd["message"].is_object() && cmd["message"].value("from", Json()).is_string()))
    return "\"message\" is an object with a \"from\" string (and an optional \"body\")";
  if (cmd.contains("signIn") && !(cmd["signIn"] == "success" || cmd["signIn"] == "failure"))
    return "\"signIn\" is \"success\" or \"failure\"";
  if (cmd.contains("dependencyStatus")) {
    bool known = false;
    // Walks the enum from 0 up to Other, so Other has to remain the last enumerator; a status
    // added after it would be refused here. A value that is not a string equals none of the names.
    for (int i = 0; i <= static_cast<int>(MobileBackendSdk::DependencyStatus::Other); ++i)
      known |= cmd["dependencyStatus"] == MobileBackendSdk::StatusName(static_cast<MobileBackendSdk::DependencyStatus>(i));
    if (!known) return "\"dependencyStatus\" is Available, Missing, Disabled, UpdateRequired, Updating, PermissionDenied, Invalid or Other";
  }
  if (cmd.contains("message")) {
    const Json& m = cmd["message"];
    // A "body" of another type, such as 5, is replaced by an empty text, since reading it as a
    // string would throw. The message is posted or left waiting for a subscriber, so the same
    // reply need not list it among the delivered ones.
    MobileBackendSdk::RaiseMessage({m["from"].get<std::string>(), m.value("body", Json("")).is_string() ? m.value("body", "") : ""});
  }
  if (cmd.contains("signIn")) SdkSettings::gameServicesSignIn.Set(cmd["signIn"].get<std::string>());
  // Only the setting changes. A check already started keeps the status it read at its start, even
  // if it is still running.
  if (cmd.contains("dependencyStatus")) SdkSettings::mobileBackendDependencyStatus.Set(cmd["dependencyStatus"].get<std::string>());
  if (cmd.value("closeScreen", false))
    if (PlatformOverlay* o = PlatformOverlay::instance.get()) o->CloseScreen();
  return "";
}

// Starting from Json::array() makes an empty list come out as [], where a default Json would give
// null. The other lists in this file start the same way for the same reason.
Json ToastsJson() {
  Json out = Json::array();
  for (auto& t : Toasts::All())
    out.push_back({{"text", t.text}, {"length", t.length == Toasts::Length::Long ? "long" : "short"}, {"utc", t.utc}});
  return out;
}

Json NotificationsJson() {
  Json out = Json::array();
  for (auto& n : LocalNotifications::All()) {
    Json j = {{"id", n.id},           {"channel", n.channel},
              {"title", n.title},     {"body", n.body},
              {"deliveryTime", LocalNotifications::FormatLocal(n.deliveryTime)},
              {"reschedule", n.reschedule},
              {"state", LocalNotifications::StateName(n.state)}};
    // The key is present either way, with null for a notification without a badge number, so a
    // script can tell that from a badge of 0.
    j["badgeNumber"] = n.badgeNumber ? Json(*n.badgeNumber) : Json(nullptr);
    out.push_back(j);
  }
  return out;
}

Json ChannelsJson() {
  Json out = Json::array();
  for (auto& c : LocalNotifications::Channels())
    out.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
  return out;
}

Json SharesJson() {
  Json out = Json::array();
  for (auto& s : ShareSheet::All())
    out.push_back({{"via", s.via}, {"subject", s.subject}, {"text", s.text}, {"title", s.title}});
  return out;
}

Json AnalyticsJson() {
  Json out = Json::array();
  // Events() returns a copy made under its lock, so the loop runs without holding up threads that
  // log events. The event's time is left out, although the analytics file has it.
  for (auto& e : MobileBackendSdk::Events()) {
    Json j = {{"name", e.name}};
    // As in the file, "parameter" and "value" are missing, not null, when the event has no
    // parameter.
    if (!e.parameter.empty()) {
      j["parameter"] = e.parameter;
      if (auto i = std::get_if<int64_t>(&e.value)) j["value"] = *i;
      if (auto d = std::get_if<double>(&e.value)) j["value"] = *d;
    }
    out.push_back(j);
  }
  return out;
}

// Not a pure read: asking for the registration token makes one up if there is none yet, and writes
// it to the data dir when one is set.
Json BackendJson() {
  Json messages = Json::array();
  for (auto& m : MobileBackendSdk::Delivered()) messages.push_back({{"from", m.from}, {"body", m.body}});
  return {{"dependencyChecks", MobileBackendSdk::DependencyChecks()},
          {"defaultApp", MobileBackendSdk::DefaultAppCreated()},
          {"token", MobileBackendSdk::RegistrationToken()},
          {"messages", messages}};
}

Json GameServicesJson() {
  Json achievements = Json::array(), scores = Json::array();
  // "percent" and "completed" are copied as the SDK holds them; neither is worked out from the
  // other here.
  for (auto& a : GameServicesSdk::Achievements())
    achievements.push_back({{"id", a.id}, {"percent", a.percentCompleted}, {"completed", a.completed}});
  for (auto& s : GameServicesSdk::Reports()) scores.push_back({{"leaderboard", s.leaderboard}, {"score", s.score}});
  return {{"signedIn", GameServicesSdk::IsAuthenticated()},
          {"player", GameServicesSdk::PlayerName()},
          {"signInRequests", GameServicesSdk::AuthenticationRequests()},
          {"achievements", achievements},
          {"scores", scores}};
}

}  // namespace

Json PlatformReport::Handle(const Json& cmd) {
  // Controls go first so that the snapshot shows their effect: after "closeScreen", for instance,
  // the overlay is read with its button already pressed.
  if (std::string why = Control(cmd); !why.empty()) return Fail(why);
  MobileBackendSdk::WaitForTasks();  // so finished checks have written their lines
  // Reads the existing instance and does not call Ensure, so a report never builds an overlay.
  // Without one, the three overlay texts are empty strings.
  PlatformOverlay* o = PlatformOverlay::instance.get();
  return {{"ok", true},
          {"openedUrls", Device::OpenedUrls()},
          {"away", OutsideApp::Away()},
          {"toasts", ToastsJson()},
          {"overlay",
           {{"toast", o ? o->toastShown() : ""}, {"banner", o ? o->bannerShown() : ""}, {"screen", o ? o->screen() : ""}}},
          {"channels", ChannelsJson()},
          {"notifications", NotificationsJson()},
          {"shares", SharesJson()},
          {"clipboard", Clipboard::Text()},
          {"analytics", AnalyticsJson()},
          {"mobileBackend", BackendJson()},
          {"gameServices", GameServicesJson()}};
}

}  // namespace bw
