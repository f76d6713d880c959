// House-ad pictures from a folder that misbehaves: the feature picture falls
// back to its second address, a list picture leaves its holder empty and the
// next one is still fetched, the catalogue is handed over, and the menu's
// frames go on while the server sits in the middle of its fault.
#include "faults/FaultScene.hpp"
#include "platform/image/PictureHolder.hpp"

namespace {

// Colours of the pictures, told apart after decoding.
constexpr uint8_t kFirst = 200, kFallback = 40;

// A JPEG whose header declares `side` x `side` pixels, its data that of a small picture.
std::string DeclaringSide(int side) {
  std::string bytes = PictureServer::Jpeg(16, 16, 9, 9, 9);
  const size_t sof = bytes.find("\xFF\xC0");
  bytes[sof + 5] = bytes[sof + 7] = static_cast<char>(side >> 8);
  bytes[sof + 6] = bytes[sof + 8] = static_cast<char>(side & 255);
  return bytes;
}

struct Case {
  const char* what;
  LoopbackServer::Misbehaviour serve;  // both the feature's first address and the first list picture
  bool arrives;                        // the misbehaving picture itself ends up shown
};

std::vector<Case> Cases() {
  const std::string picture = PictureServer::Jpeg(64, 32, kFirst, kFirst, kFirst);
  const std::string huge(5u << 20, '\x55');  // more than a picture may weigh
  return {
      {"accepts and never answers", {Fault::Silent}, false},
      {"answers 500", {Fault::Status, "internal error", 500}, false},
      {"closes mid-body", {Fault::CutMidBody, picture, 200, "image/jpeg"}, false},
      {"answers very slowly", {Fault::Trickle, picture, 200, "image/jpeg", 48, 4}, true},
      {"stalls mid-body past the time limit", {Fault::Stall, picture, 200, "image/jpeg"}, false},
      {"serves a web page", {Fault::Status, "<html><body>moved</body></html>", 200, "text/html"}, false},
      {"serves a huge file", {Fault::Status, huge, 200, "image/jpeg"}, false},
      {"serves a huge picture", {Fault::Status, DeclaringSide(30000), 200, "image/jpeg"}, false},
      {"serves the largest picture allowed",
       {Fault::Status, PictureServer::Jpeg(2048, 2048, kFirst, kFirst, kFirst), 200, "image/jpeg"}, true},
  };
}

struct PictureFaults : FaultScene {
  // Waits for the catalogue's hand-over with every download ended.
  bool HandedOver() {
    return FramesUntil([&] { return JMoreGameList::instance && catalogue().isExitPicReady && bw::Http::Pending() == 0; });
  }
  static int Grey(const bw::PictureHolder* h) { return h && h->HasPicture() ? h->texture->rgba[0] : -1; }
};

}  // namespace

TEST_F(PictureFaults, TheFeaturePictureFallsBackAndTheListGoesOnWhileFramesGoOn) {
  FrameTimes baseline;
  config().Answer(kConfigPath, 200, ServedDocument());
  for (const char* name : {"featfeature.jpg", "one.jpg"}) pictures().ServePicture(name, 0, kFirst, kFirst, kFirst);
  for (const char* name : {"feat.jpg", "two.jpg", "three.jpg", "exit.jpg"})
    pictures().ServePicture(name, 0, kFallback, kFallback, kFallback);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return JMoreGameList::instance && JMoreGameList::instance->featureTexture; }));
  Frames(180, &baseline);  // past the list's first request
  ASSERT_TRUE(HandedOver());
  EXPECT_NEAR(Grey(catalogue().featureTexture.get()), kFirst, 4);
  std::printf("Frames of the menu scene while house-ad pictures are out:\n");
  Print("no fault (answered at once)", baseline);

  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    Reset();
    config().Answer(kConfigPath, 200, ServedDocument());
    pictures().Misbehave("featfeature.jpg", c.serve);
    pictures().Misbehave("one.jpg", c.serve);
    for (const char* name : {"feat.jpg", "two.jpg", "three.jpg", "exit.jpg"})
      pictures().ServePicture(name, 0, kFallback, kFallback, kFallback);
    // A silent server ends at the pictures' time limit.
    Start(30.f, 4.f);
    LoopbackServer& folder = pictures().loopback();

    // The feature picture's request is at the gate at once, the first list
    // picture's after the list's 2 s wait.
    FrameTimes during;
    ASSERT_TRUE(FramesUntil([&] { return folder.reachedGate() == 2; }, &during));
    Frames(c.serve.fault == Fault::Silent || c.serve.fault == Fault::Stall ? 20 : 60, &during);
    // Those frames all ended while both answers were held.
    EXPECT_EQ(folder.atGate(), 2);
    EXPECT_FALSE(catalogue().featureTexture->HasPicture());
    Print(c.what, during);

    folder.OpenGate();
    ASSERT_TRUE(HandedOver());
    Frames(2);
    const JMoreGameList& games = catalogue();
    EXPECT_NEAR(Grey(games.featureTexture.get()), c.arrives ? kFirst : kFallback, 4);
    ASSERT_EQ(games.moreGamesTextues.size(), 3u);
    if (c.arrives) EXPECT_NEAR(Grey(games.moreGamesTextues[0].get()), kFirst, 4);
    else EXPECT_FALSE(games.moreGamesTextues[0]->HasPicture());
    // The next list pictures were still fetched, once each.
    EXPECT_NEAR(Grey(games.moreGamesTextues[1].get()), kFallback, 4);
    EXPECT_NEAR(Grey(games.moreGamesTextues[2].get()), kFallback, 4);
    EXPECT_EQ(pictures().Count("two.jpg"), 1);
    EXPECT_EQ(pictures().Count("three.jpg"), 1);
    // The fallback address was asked only when the first failed.
    EXPECT_EQ(pictures().Count("feat.jpg"), c.arrives ? 0 : 1);
    ExpectNothingLostAndStillRunning();
  }
}
