#pragma once
// The ad placement pages. Their names are also the fields of the remote
// configuration's per-page switches, so the spelling is fixed.
#include <string>

enum class eJAdsPage {
  menu = 0,
  settings = 1,
  levelSel = 2,
  upgrade = 3,
  store = 4,
  modeSel = 5,
  levelCom = 6,
  levelFail = 7,
  paused = 8,
  gameWin = 9,
  loading = 10,
  other = 11,
};

// The enumerator's name ("levelCom" for levelCom); "other" for a value out of range.
inline std::string eJAdsPageName(eJAdsPage page) {
  static const char* const kNames[] = {"menu",     "settings", "levelSel",  "upgrade", "store",   "modeSel",
                                       "levelCom", "levelFail", "paused", "gameWin", "loading", "other"};
  const int i = static_cast<int>(page);
  return (i >= 0 && i < 12) ? kNames[i] : "other";
}
