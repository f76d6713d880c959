#pragma once
// Local notifications and toasts. This build only declares the operation the
// service facade forwards to.
#include <string>

#include "platform/core/Component.hpp"

class JNotification : public bw::Component {
  BW_CLASS(JNotification)
 public:
  static bw::Ref<JNotification> instance;

  void OnCreate() override;

  void ToastMessage(const std::string& msg);
};
