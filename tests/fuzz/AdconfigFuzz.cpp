// The ad-configuration document from the server: parsed twice by one holder
// (the second parse starts from the raw texts the first one left), with what
// every reader relies on checked after each parse.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/AdsDataHelper.hpp"
#include "ads/JAdController.hpp"
#include "platform/device/Log.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  const std::string text = bw::fuzz::Text(data, size);
  JAdController::IsAdsdisable = false;
  AdsDataHelper h;
  size_t versions = 0;
  for (int pass = 0; pass < 2; ++pass) {
    h.Initialize(text);
    // Never empty after a parse: the house ads read the first entry.
    if (h.moreGameList.empty()) std::abort();
    // The version list only grows, by the same pieces each time.
    if (pass == 0) versions = h.versionToDisable.ver.size();
    if (versions == 0 || h.versionToDisable.ver.size() != versions * (pass + 1)) std::abort();
    // The first network for interstitials is always set by a parse.
    if (!h.adsTiming.priorityInt) std::abort();
    for (const char* page : {"menu", "settings", "levelSel", "upgrade", "store", "loading", "modeSel", "levelCom",
                             "levelFail", "gameWin", "paused", "other"})
      if (!h.adsPages.Find(page)) std::abort();
  }
  // The version rule's log lines would otherwise pile up across inputs.
  bw::Log::Clear();
  return 0;
}
