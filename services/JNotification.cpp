#include "services/JNotification.hpp"

#include "platform/device/Log.hpp"

bw::Ref<JNotification> JNotification::instance;

void JNotification::OnCreate() { instance = this; }

void JNotification::ToastMessage(const std::string& msg) { bw::Log::Info("JNotification: toast " + msg); }

BW_REFLECT(JNotification) { r.Method<&JNotification::ToastMessage>("ToastMessage"); }
