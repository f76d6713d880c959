#pragma once
// The ad configuration: the makers' server answers once per start with a
// "#"-sectioned text document, parsed here into plain records that the ad
// controller, the house ads and the notifications read directly.
//
// Document rules: sections are split at every "#" and known by position
// (empty ones count; from number 20 on they are ignored). In a section, and
// in each part where a form says so, the text up to and including the first
// ":" is a label and is dropped. Sections the document lacks keep their
// previous raw text (empty at first) and are parsed again from it.
//
//   0 sno (whole number)      1 comId    2 appId    3 url
//   4 page list: word per page, "|"-separated, in AdsPages order
//   5 timing list: interstitial | video seconds
//   6 exit game  7 feature game  8 big-ad game: comId|appId|url|image|show
//   9 more games: game entries separated by "!"
//  10..15 switches (rate, banner, house banner, rewarded video,
//         notification, share): on for exactly "Yes" or "yes"
//  16 visitor text   17 unused   18 versions without ads, ";"-separated
//  19 first networks for interstitial;video;rewarded
//
// No parse error is ever reported; malformed values fall back as each form
// says (0, 30, false, empty or unchanged).
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

// One promoted game.
struct MoreGameDetail {
  std::string comId;
  std::string appId;
  std::string url;
  std::string extraImageName;
  bool showAds = false;
};

// The switch word of each ad page. Declaration order is the document's
// order (not the page enumeration's): `loading` is sixth, `gameWin` before `paused`.
struct AdsPages {
  std::string menu, settings, levelSel, upgrade, store, loading, modeSel, levelCom, levelFail, gameWin, paused, other;
  // The field named after a page ("levelCom"), or null.
  const std::string* Find(const std::string& page) const;
};

// Ad intervals and the network each ad kind tries first.
struct Adstiming {
  int interstitial = 120;  // seconds between interstitials
  int video = 30;          // seconds between skip videos
  // Network keywords; absent until the document sets them.
  std::optional<std::string> priorityInt, priorityVideo, priorityReward;
};

struct VisitorDetail {
  std::string ipAddress, countryCode, country, city, whole;
};

// App versions for which every ad is switched off.
struct VersionToDisable {
  std::vector<std::string> ver;
};

class AdsDataHelper : public bw::Component {
  BW_CLASS(AdsDataHelper)
 public:
  static bw::Ref<AdsDataHelper> instance;

  int sno = 0;
  std::string comId, appId, url;
  bool showRate = true;
  bool showBanner = false;
  bool showCBanner = false;
  bool showRewardedVideo = false;
  bool showNotification = false;
  bool showShare = false;
  MoreGameDetail exitGame, featureGame, bigAdGame;
  Adstiming adsTiming;
  AdsPages adsPages;
  std::vector<MoreGameDetail> moreGameList;
  VersionToDisable versionToDisable;
  // The running app version is one the version rule switches off; the ad
  // controller turns its ads off when it reads this after the parse.
  bool adsDisabledForVersion = false;
  VisitorDetail visitorDetail;

  void OnCreate() override;
  void OnDestroy() override;

  // The only entry point: parses a whole document.
  void Initialize(const std::string& strFull);
  // Whether a server's answer is such a document at all: not blank, in
  // "#" sections, the first a whole number. A 200 answer that is not (an
  // empty body, a captive portal's web page) counts as a failed request.
  // False with `why` ("is empty", ...).
  static bool IsDocument(const std::string& text, std::string* why);
  // A new record from one game entry.
  static void OutMoreGameDetail(MoreGameDetail& moreGameDetail, const std::string& strData);
  // The switch rule: true exactly for "Yes" and "yes".
  static void SetBoolFromSt(const std::string& str, bool& boolVal);

  // The form "whole number": surrounding white space and a sign allowed,
  // within the 32-bit range. False (and `out` untouched) otherwise.
  static bool ParseWholeNumber(const std::string& text, int& out);
  // Everything after the first ":", or the whole text without one.
  static std::string Value(const std::string& part);
  // Split at every `sep`; an empty text gives one empty piece.
  static std::vector<std::string> Split(const std::string& text, char sep);

 private:
  void AssignStr();
  void SetMoreGames(const std::string& str);
  void SetAdsPages();
  void SetAdsTiminig();
  void SetVisitorDetail();
  void SetVersionDisableDetail();
  void SetAdsPriority();

  std::string strFull_;
  std::string strAdspages_, strAdstiming_, strExitgame_, strFeaturegame_, strBigAdGame_, strMoreGames_, strRateGame_,
      strBanner_, strCBanner_, strRewardedVideo_, strNotification_, strShare_, strVisitordetail_,
      strVersionBaseDisable_, strPriorityBaseDisable_;
};
