#include "services/JNotification.hpp"

#include "platform/device/Log.hpp"

bw::Ref<JNotification> JNotification::instance;

void JNotification::OnCreate() {
  instance = this;
  JReceivers::toast.Set(*this, *this);
}

void JNotification::OnDestroy() {
  JReceivers::toast.Clear(*this);
  if (instance.get() == this) instance.reset();
}

void JNotification::ToastMessage(const std::string& msg) { bw::Log::Info("JNotification: toast " + msg); }

BW_REFLECT(JNotification) { r.Method<&JNotification::ToastMessage>("ToastMessage"); }
