#pragma once
// The notification and dialog settings asset the ad controller carries.
// Nothing in the game reads it; it is kept for the framework's callers.
#include <string>

struct JAdsSettings {
  enum class DialogThemes {
    DeviceDefaultDark = 0,
    DeviceDefaultLight = 1,
    HoloDark = 2,
    HoloLight = 3,
    Traditional = 4
  };
  std::string LocalNotificationLargeIcon;  // picture names
  std::string LocalNotificationSmallIcon;
  std::string LocalNotificationSound;  // sound name
  bool ShowWhenAppIsForeground = false;
  bool EnableVibrationLocal = false;
  int LocalNotificationWakeLockTimer = 2;
  DialogThemes DialogTheme = DialogThemes::DeviceDefaultDark;
};
