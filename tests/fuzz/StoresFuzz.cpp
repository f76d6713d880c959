// The simulated SDKs' stores in the data folder: the first byte chooses the
// store (notifications.json, game_services.json, mobile_backend.json), the
// rest is its text. Opening the folder reads it (or sets it aside); then the
// services work: a new notification gets a positive id of its own.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/device/Clock.hpp"
#include "platform/sdk/GameServicesSdk.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/PlatformSdk.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  if (size == 0) return 0;
  static const char* const kStores[] = {"notifications.json", "game_services.json", "mobile_backend.json"};
  const std::string dir = bw::fuzz::Scratch::Dir();
  for (const char* s : kStores) std::filesystem::remove(dir + "/" + s);
  bw::fuzz::Scratch::Write(kStores[data[0] % 3], bw::fuzz::Text(data + 1, size - 1));
  bw::PlatformSdk::ResetAll();
  bw::PlatformSdk::Open(dir);
  bw::LocalNotification n;
  n.title = "t";
  n.channel = "game_reward";
  n.deliveryTime = bw::LocalNotifications::AddSeconds(bw::Clock::LocalDate(), 3600);
  const int id = bw::LocalNotifications::Schedule(n);
  std::set<int> ids;
  for (const bw::LocalNotification& k : bw::LocalNotifications::All())
    if (k.id <= 0 || !ids.insert(k.id).second) std::abort();
  if (id <= 0 || !ids.count(id)) std::abort();
  (void)bw::GameServicesSdk::Achievements();
  bw::PlatformSdk::Close();
  return 0;
}
