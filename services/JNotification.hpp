#pragma once
// Local notifications and toasts. This build only declares the operation the
// service facade forwards to.
#include <string>

#include "ads/JReceivers.hpp"
#include "platform/core/Component.hpp"

class JNotification : public bw::Component, public JToastReceiver {
  BW_CLASS(JNotification)
 public:
  static bw::Ref<JNotification> instance;

  void OnCreate() override;
  void OnDestroy() override;

  void ToastMessage(const std::string& msg) override;
};
