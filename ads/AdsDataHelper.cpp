/*
 * Turns the server's "#"-sectioned text into the plain records that the ad code reads. Initialize
 * keeps the text, AssignStr cuts it into raw sections, and the setters parse those raw strings
 * with the shared helpers Split, Value and ParseWholeNumber. The raw strings live on between
 * calls, so a shorter second document is parsed together with what an earlier one left behind.
 * IsDocument needs no object and can screen a text before Initialize gets it.
 */
#include "ads/AdsDataHelper.hpp"

#include <climits>

#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"

bw::Ref<AdsDataHelper> AdsDataHelper::instance;

namespace {

// Bounds both the raw table and the loop in AssignStr, so reading a further section means raising
// this number and adding its row together.
constexpr size_t kSectionsRead = 20;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// Names match exactly, case included. The pointer leads into this record, so it must not outlive
// it, and a later parse changes the word behind it.
const std::string* AdsPages::Find(const std::string& page) const {
  const std::pair<const char*, const std::string*> fields[] = {
      {"menu", &menu},           {"settings", &settings}, {"levelSel", &levelSel}, {"upgrade", &upgrade},
      {"store", &store},         {"loading", &loading},   {"modeSel", &modeSel},   {"levelCom", &levelCom},
      {"levelFail", &levelFail}, {"gameWin", &gameWin},   {"paused", &paused},     {"other", &other}};
  for (const auto& [name, field] : fields)
    if (page == name) return field;
  return nullptr;
}

void AdsDataHelper::OnCreate() { instance = this; }

void AdsDataHelper::OnDestroy() {
  // Clears the pointer only if it still names this object, so that a newer helper that took over
  // in OnCreate stays registered.
  if (instance.get() == this) instance.reset();
}

// ---- the forms

bool AdsDataHelper::ParseWholeNumber(const std::string& text, int& out) {
  size_t i = 0, n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  while (n > i && IsSpace(text[n - 1])) --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return false;
  long long v = 0;
  for (; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Lets the magnitude reach 2147483648, one above INT_MAX, because "-2147483648" is valid once
    // the sign is applied; the range test after the loop refuses the same digits without a minus.
    // Stopping here also keeps v far from overflow on long digit runs.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool AdsDataHelper::IsDocument(const std::string& text, std::string* why) {
  auto no = [&](const char* because) {
    if (why) *why = because;
    return false;
  };
  const size_t hash = text.find('#');
  int sno = 0;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return no("is empty");
  if (hash == std::string::npos) return no("has no \"#\" sections");
  if (!ParseWholeNumber(Value(text.substr(0, hash)), sno)) return no("does not begin with the document's number");
  return true;
}

std::string AdsDataHelper::Value(const std::string& part) {
  const size_t colon = part.find(':');
  // Only the first colon counts: "a:b:c" gives "b:c", so a labelled value may hold colons of its
  // own.
  return colon == std::string::npos ? part : part.substr(colon + 1);
}

std::vector<std::string> AdsDataHelper::Split(const std::string& text, char sep) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    if (at == std::string::npos) {
      // The rest after the last separator is a piece too, even when empty: "a||b|" gives "a", "",
      // "b" and "". Callers thus get at least one piece.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Nothing is trimmed, unlike in ParseWholeNumber, so "Yes" followed by a line break counts as off.
void AdsDataHelper::SetBoolFromSt(const std::string& str, bool& boolVal) { boolVal = str == "Yes" || str == "yes"; }

void AdsDataHelper::OutMoreGameDetail(MoreGameDetail& moreGameDetail, const std::string& strData) {
  // Filled apart and then moved in, so fields the entry lacks come out empty, and showAds false,
  // rather than keeping values from an earlier entry.
  MoreGameDetail d;
  const std::vector<std::string> parts = Split(strData, '|');
  std::string* texts[] = {&d.comId, &d.appId, &d.url, &d.extraImageName};
  for (size_t i = 0; i < parts.size() && i < 5; ++i) {
    if (i < 4) *texts[i] = Value(parts[i]);
    else SetBoolFromSt(Value(parts[i]), d.showAds);
  }
  moreGameDetail = std::move(d);
}

// ---- the document

void AdsDataHelper::Initialize(const std::string& strFull) {
  strFull_ = strFull;
  // Comes before the setters, because they read the raw strings it stores. A switch whose raw text
  // is still empty is turned off below, showRate included, although that one starts as true.
  AssignStr();
  OutMoreGameDetail(exitGame, Value(strExitgame_));
  OutMoreGameDetail(featureGame, Value(strFeaturegame_));
  OutMoreGameDetail(bigAdGame, Value(strBigAdGame_));
  SetMoreGames(Value(strMoreGames_));
  SetBoolFromSt(Value(strRateGame_), showRate);
  SetBoolFromSt(Value(strBanner_), showBanner);
  SetBoolFromSt(Value(strCBanner_), showCBanner);
  SetBoolFromSt(Value(strRewardedVideo_), showRewardedVideo);
  SetBoolFromSt(Value(strNotification_), showNotification);
  SetBoolFromSt(Value(strShare_), showShare);
  SetAdsPages();
  SetAdsTiminig();
  SetVisitorDetail();
  // After the entries and switches, so that the version rule overrides them.
  SetVersionDisableDetail();
  SetAdsPriority();
}

void AdsDataHelper::AssignStr() {
  const std::vector<std::string> sections = Split(strFull_, '#');
  // The raw text kept for each section; null for those parsed into a field at once.
  std::string* raw[kSectionsRead] = {
      nullptr,                   // 0
      nullptr,                   // 1
      nullptr,                   // 2
      nullptr,                   // 3
      &strAdspages_,             // 4
      &strAdstiming_,            // 5
      &strExitgame_,             // 6
      &strFeaturegame_,          // 7
      &strBigAdGame_,            // 8
      &strMoreGames_,            // 9
      &strRateGame_,             // 10
      &strBanner_,               // 11
      &strCBanner_,              // 12
      &strRewardedVideo_,        // 13
      &strNotification_,         // 14
      &strShare_,                // 15
      &strVisitordetail_,        // 16
      nullptr,                   // 17
      &strVersionBaseDisable_,   // 18
      &strPriorityBaseDisable_,  // 19
  };
  for (size_t i = 0; i < sections.size() && i < kSectionsRead; ++i) {
    const std::string& s = sections[i];
    switch (i) {
      case 0: {
        int n = 0;
        sno = ParseWholeNumber(Value(s), n) ? n : 0;
        break;
      }
      case 1: comId = Value(s); break;
      case 2: appId = Value(s); break;
      case 3: url = Value(s); break;
      case 17: break;  // not used by this game
      // Every index that reaches this line has a non-null row in the table: 0 to 3 and 17 have
      // cases of their own.
      default: *raw[i] = s;
    }
  }
}

void AdsDataHelper::SetMoreGames(const std::string& str) {
  moreGameList.clear();
  // An empty text still gives one piece, so the list ends up with at least one record, if only a
  // blank one.
  for (const std::string& piece : Split(str, '!')) {
    MoreGameDetail d;
    OutMoreGameDetail(d, piece);
    moreGameList.push_back(std::move(d));
  }
}

void AdsDataHelper::SetAdsPages() {
  std::string* fields[] = {&adsPages.menu,      &adsPages.settings, &adsPages.levelSel, &adsPages.upgrade,
                           &adsPages.store,     &adsPages.loading,  &adsPages.modeSel,  &adsPages.levelCom,
                           &adsPages.levelFail, &adsPages.gameWin,  &adsPages.paused,   &adsPages.other};
  const std::vector<std::string> parts = Split(Value(strAdspages_), '|');
  // A section "pages:menu:ad|settings:0" loses "pages:" first, then each part its own label,
  // leaving menu "ad" and settings "0". Pages past the last part keep their earlier words.
  for (size_t k = 0; k < parts.size() && k < 12; ++k) *fields[k] = Value(parts[k]);
}

void AdsDataHelper::SetAdsTiminig() {
  const std::vector<std::string> parts = Split(Value(strAdstiming_), '|');
  int* fields[] = {&adsTiming.interstitial, &adsTiming.video};
  for (size_t k = 0; k < parts.size() && k < 2; ++k) {
    // An unreadable number gives 30 for either field. An empty section is one empty piece, so
    // interstitial becomes 30 too, while video keeps its value.
    int n = 0;
    *fields[k] = ParseWholeNumber(Value(parts[k]), n) ? n : 30;
  }
}

void AdsDataHelper::SetVisitorDetail() {
  visitorDetail.whole = Value(strVisitordetail_);
  const std::vector<std::string> pieces = Split(strFull_, ';');
  std::string* fields[] = {&visitorDetail.ipAddress, &visitorDetail.countryCode, &visitorDetail.country,
                           &visitorDetail.city};
  for (size_t k = 0; k < 4; ++k)
    if (k + 2 < pieces.size()) *fields[k] = pieces[k + 2];
}

void AdsDataHelper::SetVersionDisableDetail() {
  for (const std::string& piece : Split(Value(strVersionBaseDisable_), ';')) versionToDisable.ver.push_back(piece);
  const std::string running = bw::Device::AppVersion();
  for (const std::string& v : versionToDisable.ver) {
    // The whole text must match, so "1.2" does not cover "1.2.1".
    if (v != running) continue;
    bw::Log::Info("Has Same Version");
    exitGame.showAds = false;
    featureGame.showAds = false;
    bigAdGame.showAds = false;
    adsDisabledForVersion = true;
    showRewardedVideo = false;
    // Only the first promoted game is switched off; the others keep their own show word.
    if (!moreGameList.empty()) moreGameList.front().showAds = false;
  }
}

void AdsDataHelper::SetAdsPriority() {
  const std::vector<std::string> pieces = Split(Value(strPriorityBaseDisable_), ';');
  std::optional<std::string>* fields[] = {&adsTiming.priorityInt, &adsTiming.priorityVideo, &adsTiming.priorityReward};
  // Past the section's own label, pieces are taken as they are. "Unity;;Facebook" sets
  // priorityVideo to an empty but present text; a kind beyond the last piece keeps its former
  // value.
  for (size_t k = 0; k < pieces.size() && k < 3; ++k) *fields[k] = pieces[k];
}

BW_REFLECT(AdsDataHelper) {
  r.Field<&AdsDataHelper::sno>("sno")
      .Field<&AdsDataHelper::comId>("comId")
      .Field<&AdsDataHelper::appId>("appId")
      .Field<&AdsDataHelper::url>("url")
      .Field<&AdsDataHelper::showRate>("showRate")
      .Field<&AdsDataHelper::showBanner>("showBanner")
      .Field<&AdsDataHelper::showCBanner>("showCBanner")
      .Field<&AdsDataHelper::showRewardedVideo>("showRewardedVideo")
      .Field<&AdsDataHelper::showNotification>("showNotification")
      .Field<&AdsDataHelper::showShare>("showShare")
      .Field<&AdsDataHelper::adsDisabledForVersion>("adsDisabledForVersion")
      .Method<&AdsDataHelper::Initialize>("Initialize");
}
