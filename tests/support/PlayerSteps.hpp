#pragma once
// What a player does between the steps a test cares about: closing a
// full-screen ad once its close control shows, and the tips and messages a
// menu greets them with. Through the driver, so only what a touch could do.
#include <unistd.h>

#include <string>

#include "support/DriverProcess.hpp"

namespace player {

inline bool Touchable(DriverProcess& game, const std::string& binding) {
  nlohmann::json a = game.Send({{"cmd", "get"}, {"binding", binding}});
  return a.value("ok", false) && a.value("touchable", false);
}

inline bool AdShowing(DriverProcess& game) {
  return game.Send({{"cmd", "get"}, {"path", "AdOverlay/adScreen"}}).value("active", false);
}

// Waits out a full-screen ad until it may be closed, and closes it.
inline void CloseAds(DriverProcess& game) {
  for (int i = 0; i < 60 && AdShowing(game); ++i) {
    if (Touchable(game, "AdOverlay.Close")) game.Send({{"cmd", "tap"}, {"binding", "AdOverlay.Close"}});
    game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  }
}

// Taps `binding`; an ad in front is closed first, as a player would. The
// driver's answer to the last tap.
inline nlohmann::json Tap(DriverProcess& game, const std::string& binding) {
  nlohmann::json a;
  for (int i = 0; i < 4; ++i) {
    a = game.Send({{"cmd", "tap"}, {"binding", binding}});
    if (a.value("ok", false) || a.value("error", "").find("AdOverlay") == std::string::npos) return a;
    CloseAds(game);
  }
  return a;
}

// The ad configuration request is real network traffic; the services it
// starts (ads, notifications) wait for its answer. Waits, in real time and a
// frame at a time as a player's seconds would pass, until the notification
// channels are registered.
inline bool WaitForServices(DriverProcess& game) {
  for (int i = 0; i < 200; ++i) {
    const nlohmann::json platform = game.Send({{"cmd", "platform"}});
    for (const auto& c : platform["channels"])
      if (c.value("id", "") == "game_reward") return true;
    usleep(50000);
    game.Send({{"cmd", "step"}, {"frames", 1}});
  }
  return false;
}

// Closes the message pop-up, the rotating tips and the rating offer.
inline void PutPopUpsAway(DriverProcess& game) {
  for (int i = 0; i < 8; ++i) {
    CloseAds(game);
    bool closed = false;
    for (const char* b : {"PopUpManager.PopUpBackClick", "PopUpManager.ButtonClose", "PopUpManager.RateBackClick"})
      if (!closed && Touchable(game, b)) {
        game.Send({{"cmd", "tap"}, {"binding", b}});
        game.Send({{"cmd", "step"}, {"seconds", 1}});
        closed = true;
      }
    if (!closed) return;
  }
}

}  // namespace player
