/*
 * Turns an opened address into a loss of focus when the device has a desktop opener. The device
 * calls the installed listener, which raises the away flag, takes the engine's focus and shows an
 * overlay screen; closing that screen undoes both.
 */
#include "platform/sdk/OutsideApp.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/sdk/PlatformOverlay.hpp"

namespace bw {

namespace {

bool gAway = false;

void Opened(const std::string& url) {
  // Only the window has a screen to stand in for the other app.
  if (!Device::DesktopOpener()) return;
  Engine* e = Engine::CurrentOrNull();
  PlatformOverlay* o = PlatformOverlay::Ensure();
  if (!e || !o) return;
  gAway = true;
  e->SetFocus(false);
  o->ShowScreen("outside", "Away from the game",
                "The game opened\n" + url + "\n\nOn a phone this is another app. Come back to carry on.",
                "Back to the game", [] {
                  gAway = false;
                  // Looked up again, because the engine may have gone by the time this runs.
                  if (Engine* e = Engine::CurrentOrNull()) e->SetFocus(true);
                });
}

}  // namespace

void OutsideApp::Install() { Device::SetOpenListener(&Opened); }

bool OutsideApp::Away() { return gAway; }

void OutsideApp::Reset() { gAway = false; }

}  // namespace bw
