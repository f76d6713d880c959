// The ad configuration document: one table of documents and the fields they
// must give, then the version rule and what it switches off.
#include <functional>

#include "houseads/AdsFixture.hpp"

namespace {

// Twenty sections with every value set; `at` replaces section `n`.
std::string Doc(std::vector<std::pair<int, std::string>> at = {}) {
  // The cases below swap the labels freely ("p:", "t:", "id:"), so a section is known by its place
  // here and not by its label. The two literals of the page section have no comma between them and
  // join into one entry at index 4; a comma there would shift every later section by one.
  std::vector<std::string> s = {
      "sno:3",
      "comid:maker",
      "appid:cinderloop",
      "url:https://store.example/cinderloop",
      "pages:menu:ad|settings:c|levelSel:ui|upgrade:f|store:u|loading:on|modeSel:mv|levelCom:fr|levelFail:ivr|"
      "gameWin:apl|paused:0|other:Admob",
      "timing:interstitial:90|video:20",
      "exit:comId:m1|appId:exitapp|url:https://store.example/exit|image:ex|show:Yes",
      "feature:comId:m2|appId:featapp|url:https://store.example/feat|image:fe|show:Yes",
      "big:comId:m3|appId:bigapp|url:https://store.example/big|image:bi|show:Yes",
      "more:comId:a|appId:one|url:https://store.example/1|image:i1|show:Yes!comId:b|appId:two|url:u2|image:i2|show:Yes",
      "rate:Yes",
      "banner:Yes",
      "cbanner:Yes",
      "rewarded:Yes",
      "notification:Yes",
      "share:Yes",
      "visitor:1.2.3.4,DE",
      "unused:whatever",
      "versions:0.0.1;0.0.2",
      "priority:Facebook;Unity;Google",
  };
  // The index must lie in 0 to 19, since nothing checks it. The text replaces the whole section,
  // label included, and for a repeated index the last one wins.
  for (auto& [n, text] : at) s[n] = text;
  std::string d;
  // The separator goes before every section but the first, so the text has 19 of them and no
  // trailing one. That is why a case can append "#extra:1" and be sure it becomes section 20.
  for (size_t i = 0; i < s.size(); ++i) d += (i ? "#" : "") + s[i];
  return d;
}

// The holder is a bare object attached to no game object, and Build() is not called, so these
// tests parse without an engine.
struct Parse : AdsFixture {
  std::unique_ptr<AdsDataHelper> h = std::make_unique<AdsDataHelper>();
};

}  // namespace

// Each row parses its documents in order into one holder and then checks the result, so rows with
// several documents show what survives a second parse.
TEST_F(Parse, DocumentsGiveTheirFields) {
  using H = const AdsDataHelper&;
  struct Case {
    const char* name;
    std::vector<std::string> documents;  // parsed in turn by one holder
    std::function<void(H)> expect;
  };
  const Case cases[] = {
      {"a full document",
       {Doc()},
       [](H h) {
         EXPECT_EQ(h.sno, 3);
         EXPECT_EQ(h.comId, "maker");
         EXPECT_EQ(h.url, "https://store.example/cinderloop");
         EXPECT_EQ(h.adsPages.menu, "ad");
         EXPECT_EQ(h.adsPages.loading, "on");   // sixth part
         EXPECT_EQ(h.adsPages.gameWin, "apl");  // before paused
         EXPECT_EQ(h.adsPages.paused, "0");
         EXPECT_EQ(h.adsPages.other, "Admob");
         EXPECT_EQ(h.adsTiming.interstitial, 90);
         EXPECT_EQ(h.adsTiming.video, 20);
         EXPECT_EQ(h.exitGame.appId, "exitapp");
         EXPECT_EQ(h.exitGame.url, "https://store.example/exit");
         EXPECT_EQ(h.bigAdGame.extraImageName, "bi");
         EXPECT_TRUE(h.featureGame.showAds);
         // The "!" separates game entries. The size is asserted first so that a short list ends
         // this check instead of reading past its end; only the lambda returns, and the remaining
         // cases still run.
         ASSERT_EQ(h.moreGameList.size(), 2u);
         EXPECT_EQ(h.moreGameList[1].appId, "two");
         for (bool b : {h.showRate, h.showBanner, h.showCBanner, h.showRewardedVideo, h.showNotification, h.showShare})
           EXPECT_TRUE(b);
         // The comma does not split the value; the text after the label is kept whole.
         EXPECT_EQ(h.visitorDetail.whole, "1.2.3.4,DE");
         EXPECT_EQ(h.versionToDisable.ver, (std::vector<std::string>{"0.0.1", "0.0.2"}));
         // The three keywords go by position to interstitial, video and reward, so
         // "Facebook;Unity;Google" puts Google last.
         EXPECT_EQ(h.adsTiming.priorityInt, "Facebook");
         EXPECT_EQ(h.adsTiming.priorityReward, "Google");
       }},
      {"no \"#\": one section",
       {"7"},
       [](H h) {
         // Without a separator the whole text is section 0, and without a colon the whole section
         // is its value, so "7" is the number itself.
         EXPECT_EQ(h.sno, 7);
         for (bool b : {h.showRate, h.showBanner, h.showCBanner, h.showRewardedVideo, h.showNotification, h.showShare})
           EXPECT_FALSE(b);
         EXPECT_EQ(h.adsPages.menu, "");
         EXPECT_EQ(h.adsTiming.interstitial, 30);
         EXPECT_EQ(h.adsTiming.video, 30);  // no part: the record default
         EXPECT_EQ(h.exitGame.url, "");
         EXPECT_FALSE(h.bigAdGame.showAds);
         // Splitting an empty text gives one empty piece, so an absent section still yields one
         // blank game, and in the same way one blank version below.
         ASSERT_EQ(h.moreGameList.size(), 1u);
         EXPECT_EQ(h.moreGameList[0].appId, "");
         EXPECT_EQ(h.versionToDisable.ver, (std::vector<std::string>{""}));
         EXPECT_EQ(h.adsTiming.priorityInt, "");
         // The single empty piece reaches only the first priority, which becomes an empty string.
         // The others are never assigned, and that is a different state from empty.
         EXPECT_FALSE(h.adsTiming.priorityVideo.has_value());
       }},
      {"no \"#\" but \";\": the visitor pieces",
       {"0;x;10.0.0.9;DE;Germany;Berlin;rest"},
       [](H h) {
         // Section 0 is now the whole text, which is not a whole number, so sno falls to 0.
         EXPECT_EQ(h.sno, 0);
         // Pieces are counted from 0 after splitting at ";": 2 is the address, then 3, 4 and 5 are
         // country code, country and city. The first two are skipped.
         EXPECT_EQ(h.visitorDetail.ipAddress, "10.0.0.9");
         EXPECT_EQ(h.visitorDetail.countryCode, "DE");
         EXPECT_EQ(h.visitorDetail.country, "Germany");
         EXPECT_EQ(h.visitorDetail.city, "Berlin");
       }},
      {"two colons keep the second",
       {Doc({{4, "pages:menu:ad|settings:a:b"}, {1, "id:x:y"}})},
       [](H h) {
         // Only the first colon ends the label. In "settings:a:b" the value is therefore "a:b",
         // which is also what lets a web address with its own colon come through whole.
         EXPECT_EQ(h.adsPages.settings, "a:b");
         EXPECT_EQ(h.comId, "x:y");
       }},
      {"a part without a label is its value",
       {Doc({{4, "pages:menu:ad|Showc"}})},
       [](H h) { EXPECT_EQ(h.adsPages.settings, "Showc"); }},
      {"thirteen page parts: the surplus is ignored",
       {Doc({{4, "p:menu:1|2|3|4|5|6|7|8|9|10|11|12|13"}})},
       [](H h) {
         // After the section label "p" is cut, the parts are "menu:1", "2" and so on up to "13".
         // There are twelve page fields, so the twelfth part lands in other and "13" has no place.
         EXPECT_EQ(h.adsPages.menu, "1");
         EXPECT_EQ(h.adsPages.other, "12");
       }},
      {"an empty page section sets menu only",
       {Doc(), Doc({{4, ""}})},
       [](H h) {
         // The empty section gives one empty part, which overwrites menu. The remaining fields get
         // no part and keep what the first document gave them.
         EXPECT_EQ(h.adsPages.menu, "");
         EXPECT_EQ(h.adsPages.settings, "c");
       }},
      {"spaced and signed timings",
       {Doc({{5, "t:i: 45 |v:-5"}})},
       [](H h) {
         // Blanks around a number are accepted and a negative value is kept as it is, not clamped
         // to zero.
         EXPECT_EQ(h.adsTiming.interstitial, 45);
         EXPECT_EQ(h.adsTiming.video, -5);
       }},
      {"timings that are not whole numbers give 30",
       {Doc({{5, "t:i:4 5|v:2147483648"}})},
       [](H h) {
         // A blank inside the digits spoils the number, and 2147483648 is one more than a signed
         // 32-bit integer can hold. Both fall back to 30, not to 0 as sno does.
         EXPECT_EQ(h.adsTiming.interstitial, 30);
         EXPECT_EQ(h.adsTiming.video, 30);
       }},
      {"plus sign and the 32-bit edge",
       {Doc({{5, "t:i:+7|v:-2147483648"}, {0, "sno:\t12\n"}})},
       [](H h) {
         EXPECT_EQ(h.adsTiming.interstitial, 7);
         // Written as a subtraction because 2147483648 does not fit an int, so its negation would
         // not be an int literal.
         EXPECT_EQ(h.adsTiming.video, -2147483647 - 1);
         EXPECT_EQ(h.sno, 12);
       }},
      {"a non-numeric sno gives 0", {Doc({{0, "sno:3x"}})}, [](H h) { EXPECT_EQ(h.sno, 0); }},
      {"\"Yes\" and \"yes\" only",
       {Doc({{10, "r:YES"}, {11, "b: yes"}, {12, "c:yes "}, {13, "v:yes"}, {14, "n:"}, {15, "Yes"}})},
       [](H h) {
         // The switches compare the exact text. Unlike the numbers they are not trimmed, so " yes"
         // and "yes " both count as off.
         EXPECT_FALSE(h.showRate);
         EXPECT_FALSE(h.showBanner);
         EXPECT_FALSE(h.showCBanner);
         EXPECT_TRUE(h.showRewardedVideo);
         EXPECT_FALSE(h.showNotification);
         EXPECT_TRUE(h.showShare);  // no label: the whole section is the value
       }},
      {"one priority keyword: the others keep theirs",
       {Doc({{19, "p:Unity"}}), Doc(), Doc({{19, "p:Google"}})},
       [](H h) {
         // The first parse sets only the interstitial priority, the second sets all three, and the
         // third replaces the first again. Unity and Google for the other two thus come from the
         // middle document.
         EXPECT_EQ(h.adsTiming.priorityInt, "Google");
         EXPECT_EQ(h.adsTiming.priorityVideo, "Unity");
         EXPECT_EQ(h.adsTiming.priorityReward, "Google");
       }},
      {"one priority keyword on a first parse",
       {Doc({{19, "p:Unity"}})},
       [](H h) {
         EXPECT_EQ(h.adsTiming.priorityInt, "Unity");
         EXPECT_FALSE(h.adsTiming.priorityVideo.has_value());
         EXPECT_FALSE(h.adsTiming.priorityReward.has_value());
       }},
      {"a four-part game entry leaves showAds false",
       {Doc({{6, "exit:comId:m1|appId:exitapp|url:https://store.example/exit|image:ex"}})},
       [](H h) {
         // The show flag is the fifth part, so an entry that stops at the image never sets it.
         EXPECT_FALSE(h.exitGame.showAds);
         EXPECT_EQ(h.exitGame.extraImageName, "ex");
       }},
      {"a game entry is a new record each time",
       {Doc(), Doc({{8, "big:comId:only"}})},
       [](H h) {
         // The second parse does not merge into the old record: "bigapp" and the set show flag
         // from the first document are gone, although the new entry names neither.
         EXPECT_EQ(h.bigAdGame.comId, "only");
         EXPECT_EQ(h.bigAdGame.appId, "");
         EXPECT_FALSE(h.bigAdGame.showAds);
       }},
      {"sections missing on a second parse keep their raw texts",
       {Doc(), "sno:9#comid:again#appid:two"},
       [](H h) {
         EXPECT_EQ(h.sno, 9);
         EXPECT_EQ(h.comId, "again");
         EXPECT_EQ(h.url, "https://store.example/cinderloop");
         EXPECT_TRUE(h.showBanner);
         EXPECT_EQ(h.adsPages.levelCom, "fr");
         EXPECT_EQ(h.adsTiming.interstitial, 90);
         // The game list is rebuilt on each parse and stays at two entries, in contrast to the
         // version list below.
         EXPECT_EQ(h.moreGameList.size(), 2u);
         EXPECT_EQ(h.adsTiming.priorityInt, "Facebook");
         // The version list is never emptied: it gains its pieces again.
         EXPECT_EQ(h.versionToDisable.ver, (std::vector<std::string>{"0.0.1", "0.0.2", "0.0.1", "0.0.2"}));
       }},
      {"sections from number 20 on are ignored",
       {Doc() + "#extra:1#more"},
       [](H h) { EXPECT_EQ(h.adsTiming.priorityReward, "Google"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new holder for each case, because section texts and versions outlive a parse and would
    // leak from one case into the next.
    AdsDataHelper h;
    for (const std::string& d : c.documents) h.Initialize(d);
    c.expect(h);
  }
}

TEST_F(Parse, ThePackagedDocumentTurnsEveryFeatureOnAndPacesThePageAds) {
  const std::string doc = JAdController::PackagedDocument();
  ASSERT_FALSE(doc.empty());
  h->Initialize(doc);
  // Sections are read by position, so a missing or extra separator in the packaged text would move
  // every value after it.
  EXPECT_EQ(AdsDataHelper::Split(doc, '#').size(), 20u);
  for (bool b : {h->showBanner, h->showCBanner, h->showRewardedVideo, h->showNotification, h->showShare})
    EXPECT_TRUE(b);
  EXPECT_TRUE(h->exitGame.showAds && h->featureGame.showAds && h->bigAdGame.showAds);
  ASSERT_FALSE(h->moreGameList.empty());
  EXPECT_TRUE(h->moreGameList[0].showAds);
  EXPECT_FALSE(h->adsDisabledForVersion);
  // Every page names an operation, so every kind of ad has a way to the screen.
  for (const char* page : {"menu", "settings", "levelSel", "upgrade", "store", "modeSel", "levelCom", "levelFail",
                           "paused", "gameWin", "other"})
    EXPECT_NE(JAdController::OperationFor(*h->adsPages.Find(page)), nullptr) << page;
  // Paced as a deployment is: a timed interstitial between levels, at most
  // one in two minutes, and none on the way in or out of a level.
  EXPECT_EQ(h->adsPages.levelCom, "ad");
  EXPECT_EQ(h->adsTiming.interstitial, 120);
  // These pages also passed the operation check above, so "0" is a recognised value and not an
  // unknown word.
  for (const char* page : {"menu", "levelSel", "modeSel", "levelFail", "paused"}) EXPECT_EQ(*h->adsPages.Find(page), "0") << page;
  EXPECT_EQ(h->adsPages.loading, "off");
  EXPECT_EQ(h->adsTiming.priorityInt, "Google");
  EXPECT_EQ(h->adsTiming.priorityVideo, "Unity");
  EXPECT_EQ(h->adsTiming.priorityReward, "Facebook");
}

TEST_F(Parse, TheVersionRuleSwitchesOffAdsForTheRunningVersionOnly) {
  bw::Device::SetAppVersion("2.3");
  // The first list holds near misses only, which shows that versions are compared as whole texts
  // and not by prefix or number. The second names the running version twice.
  for (const char* versions : {"versions:2.30;2.3.0;v2.3", "versions:1.0;2.3;2.3"}) {
    SCOPED_TRACE(versions);
    JAdController::ResetStatics();
    const int before = bw::Log::Count();
    AdsDataHelper h;
    h.Initialize(Doc({{18, versions}}));
    int lines = 0;
    for (const bw::LogLine& l : bw::Log::Since(before)) lines += l.text == "Has Same Version";
    // Looking for the version between two separators rejects "2.3.0" and "v2.3". It works because
    // the matching list has 2.3 in a middle place; a version at either end of a list would not be
    // found.
    const bool match = std::string(versions).find(";2.3;") != std::string::npos;
    EXPECT_EQ(lines, match ? 2 : 0);  // named twice: the rule runs twice
    EXPECT_EQ(h.adsDisabledForVersion, match);
    EXPECT_FALSE(JAdController::IsAdsdisable);  // the parser leaves the controller to read it
    EXPECT_EQ(h.showRewardedVideo, !match);
    EXPECT_EQ(h.exitGame.showAds, !match);
    EXPECT_EQ(h.featureGame.showAds, !match);
    EXPECT_EQ(h.bigAdGame.showAds, !match);
    // Of the game list the rule switches off the first entry only; the second keeps its flag.
    EXPECT_EQ(h.moreGameList[0].showAds, !match);
    EXPECT_TRUE(h.moreGameList[1].showAds);
    // Switches the rule does not touch keep the document's values.
    EXPECT_TRUE(h.showCBanner && h.showNotification && h.showRate && h.showShare && h.showBanner);
  }
}

TEST_F(AdsFixture, AfterTheVersionRuleNoPageLoadingDirectBannerOrRewardedAdIsShown) {
  // Set before Configure(), because the parse compares the document's versions with the running
  // one.
  bw::Device::SetAppVersion("2.3");
  Build();
  // Every page names a way to show an ad and both intervals are 0, so the version rule is what
  // should hold the ads back.
  Configure(AdDocument("menu:ad|settings:Admob|levelSel:Banner|upgrade:RewardedVideo", "i:0|v:0",
                       "Google;Google;Google", "v:2.3"));
  // The parser leaves this flag alone, as the test above shows; it is set once Configure() on the
  // controller has run.
  ASSERT_TRUE(JAdController::IsAdsdisable);
  Frames(3);  // every network has loaded
  for (const char* page : {"menu", "settings", "levelSel", "upgrade", "loading", "Null"}) controller->ShowAd(page);
  controller->ShowLoadingAds();
  controller->ShowDirectAds();
  controller->ShowBanner();
  controller->ShowRewardedVideo();
  JAllCalls::ShowAdAt(eJAdsPage::levelCom, 0, 0);
  Frames(3);
  // The total covers the three kinds on all three simulated networks. Banner visibility is a
  // separate state and is checked on its own.
  EXPECT_EQ(AllShows(), 0);
  EXPECT_FALSE(Net("admob").bannerVisible);
  EXPECT_EQ(recorder->failed, 0);  // the rewarded switch is off: nothing is asked or reported
  EXPECT_TRUE(JAllCalls::IsAdsDisable());
  // The refusals must give the rule as their reason; otherwise a network that was merely not ready
  // would pass the checks above too.
  EXPECT_GE(Lines("version rule").size(), 6u);
}
