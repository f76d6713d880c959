/*
 * Holds references to the service objects and activates them when the start-up asks through the
 * receiver slot.
 */
#include "services/JServiceObjects.hpp"

#include <string>

#include "platform/device/Log.hpp"
#include "services/JNotification.hpp"

namespace {

void Wake(const bw::Ref<bw::GameObject>& o, const char* what) {
  if (o) o->SetActive(true);
  else bw::Log::Info(std::string("Ads: no ") + what + " object to activate");
}

}  // namespace

void JServiceObjects::OnCreate() { JReceivers::servicesStart.Set(*this, *this); }

void JServiceObjects::OnDestroy() { JReceivers::servicesStart.Clear(*this); }

void JServiceObjects::WakeWithAds() {
  Wake(gameServices, "gameServices");
  Wake(notifcation, "notifcation");
  Wake(firebaseManager, "firebaseManager");
  // Has to follow the wake of `notifcation`, because JNotification sets its `instance` in
  // OnCreate. If there is no instance yet, the channels are registered later, before the first
  // notification is scheduled.
  if (JNotification* n = JNotification::instance.get()) n->InitializeNotification();
}

void JServiceObjects::WakeSharing() { Wake(jFacebook, "jFacebook"); }

// The name must match the field's spelling exactly, including "notifcation". An unknown name and
// an unset field both give null.
bw::GameObject* JServiceObjects::Object(std::string_view name) const {
  if (name == "gameServices") return gameServices.get();
  if (name == "notifcation") return notifcation.get();
  if (name == "firebaseManager") return firebaseManager.get();
  if (name == "jFacebook") return jFacebook.get();
  return nullptr;
}

BW_REFLECT(JServiceObjects) {
  r.Field<&JServiceObjects::gameServices>("gameServices")
      .Field<&JServiceObjects::notifcation>("notifcation")
      .Field<&JServiceObjects::firebaseManager>("firebaseManager")
      .Field<&JServiceObjects::jFacebook>("jFacebook");
}
