// The ad configuration from a server that misbehaves: the menu scene keeps
// running its frames while the server sits in the middle of its fault, then
// the controller falls back to the packaged document (or, for a slow but
// whole answer, uses it), with one line saying why, and nothing the player
// had is lost.
#include "faults/FaultScene.hpp"

namespace {

struct Case {
  const char* what;
  LoopbackServer::Misbehaviour serve;
  float timeoutSeconds;  // the request's time limit
  bool served;           // the served document is used (else the packaged one)
  const char* says;      // in the fallback line
};

// The packaged document's menu word, and the served one's.
constexpr const char* kPackagedLoading = "off";
constexpr const char* kServedMenu = "Admob";

std::vector<Case> Cases() {
  const std::string doc = ServedDocument(kServedMenu);
  return {
      {"accepts and never answers", {Fault::Silent}, 2.f, false, "Timeout"},
      {"answers 500", {Fault::Status, "internal error", 500}, 30.f, false, "HTTP 500"},
      {"closes mid-body", {Fault::CutMidBody, doc}, 30.f, false, "partial"},
      {"answers very slowly", {Fault::Trickle, doc, 200, "text/plain", 24, 4}, 30.f, true, ""},
      {"stalls mid-body past the time limit", {Fault::Stall, doc}, 2.f, false, "Timeout"},
      // Answers of 200 that are no configuration: once taken as one, every switch turned off.
      {"answers 200 with an empty body", {Fault::Status, "", 200}, 30.f, false, "the answer is empty"},
      {"answers 200 with white space", {Fault::Status, " \r\n", 200}, 30.f, false, "the answer is empty"},
      {"answers 200 with a captive portal's page",
       {Fault::Status, "<!DOCTYPE html><html><style>a{color:#0a0}</style><body>Sign in to the network</body></html>", 200,
        "text/html"},
       30.f, false, "the answer does not begin with the document's number"},
      {"answers 200 with a JSON error", {Fault::Status, R"({"error":"no such app"})", 200, "application/json"}, 30.f,
       false, "the answer has no \"#\" sections"},
  };
}

}  // namespace

TEST_F(FaultScene, TheConfigurationFallsBackWhileFramesGoOn) {
  // The same scene against a server that answers at once, for the printed comparison.
  FrameTimes baseline;
  config().Answer(kConfigPath, 200, ServedDocument(kServedMenu));
  Start();
  Frames(120, &baseline);
  ASSERT_TRUE(FramesUntil([&] { return Configured(); }));
  EXPECT_EQ(helper().adsPages.menu, kServedMenu);
  std::printf("Frames of the menu scene while its configuration request is out:\n");
  Print("no fault (answered at once)", baseline);

  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    Reset();
    config().Misbehave(kConfigPath, c.serve);
    Start(c.timeoutSeconds);

    // The request reaches the server, which stops in the middle of its fault.
    ASSERT_TRUE(FramesUntil([&] { return config().reachedGate() == 1; }));
    FrameTimes during;
    const int frames = c.timeoutSeconds < 10 ? 30 : 120;
    Frames(frames, &during);
    // Every one of those frames ended while the server still held the
    // answer: none of them waited for it.
    EXPECT_EQ(config().atGate(), 1);
    EXPECT_GT(bw::Http::Pending(), 0);
    EXPECT_FALSE(Configured());
    Print(c.what, during);

    config().OpenGate();
    ASSERT_TRUE(FramesUntil([&] { return Configured(); }));
    Frames(2);
    if (c.served) {
      EXPECT_EQ(helper().adsPages.menu, kServedMenu);
      EXPECT_EQ(helper().adsTiming.interstitial, 60);
      EXPECT_TRUE(Lines("configuration request failed").empty());
    } else {
      EXPECT_EQ(helper().adsPages.loading, kPackagedLoading);
      EXPECT_TRUE(helper().showRewardedVideo);
      auto failed = Lines("Ads: configuration request failed");
      ASSERT_EQ(failed.size(), 1u);
      EXPECT_NE(failed[0].find(c.says), std::string::npos) << failed[0];
      EXPECT_NE(failed[0].find("using the packaged document"), std::string::npos) << failed[0];
    }
    // The house ads started from whichever document was used.
    EXPECT_EQ(catalogue().images_Link, pictures().Base());
    EXPECT_EQ(catalogue().fetchedList->size(), 3u);
    ExpectNothingLostAndStillRunning();
  }
}
