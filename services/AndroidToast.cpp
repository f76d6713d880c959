/*
 * Maps the two duration constants to the platform's toast lengths; the one-argument form goes
 * through the other.
 */
#include "services/AndroidToast.hpp"

#include "platform/sdk/Toasts.hpp"

void AndroidToast::ShowToastNotification(const std::string& text) { ShowToastNotification(text, LENGTH_SHORT); }

void AndroidToast::ShowToastNotification(const std::string& text, int duration) {
  bw::Toasts::Show(text, duration == LENGTH_LONG ? bw::Toasts::Length::Long : bw::Toasts::Length::Short);
}
