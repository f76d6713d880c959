#include "scenes/ServiceObjects.hpp"

#include "platform/core/Engine.hpp"
#include "platform/sdk/LocalNotificationsManager.hpp"
#include "services/JFacebook.hpp"
#include "services/JFirebaseManager.hpp"
#include "services/JGameServices.hpp"
#include "services/JNotification.hpp"

void BuildServiceObjects(bw::Engine& e, bw::GameObject& services) {
  if (JGameServices::instance) return;
  bw::Transform* parent = &services.transform();
  e.CreateObject("gameServices", parent).AddComponent<JGameServices>();
  bw::GameObject& notifications = e.CreateObject("notifcation", parent);
  auto& manager = e.CreateObject("NotificationsManager", &notifications.transform()).AddComponent<bw::LocalNotificationsManager>();
  notifications.AddComponent<JNotification>().manager = &manager;
  e.CreateObject("firebaseManager", parent).AddComponent<JFirebaseManager>();
  e.CreateObject("jFacebook", parent).AddComponent<JFacebook>();
}
