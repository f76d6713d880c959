// The HTTP client against a real server on the loopback interface: what is
// sent, what comes back, how failures read, and that results arrive on the
// main thread only, through the pump or a waiting timed sequence.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Engine.hpp"
#include "platform/net/Http.hpp"
#include "support/LoopbackServer.hpp"

namespace {

// Pumps until the request is delivered (the worker needs real time).
void Await(const bw::HttpHandle& r) {
  // Gives up after 3000 rounds, at least 6 seconds of sleeping, and reports nothing when it does,
  // so callers check isDone() or ok() themselves.
  for (int i = 0; i < 3000 && !r->isDone(); ++i) {
    bw::Http::Pump();
    // Asked again after the pump, so a request that was just delivered costs no further sleep.
    if (!r->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

struct HttpFixture : ::testing::Test {
  LoopbackServer server;
  void SetUp() override {
    server.Answer("/text", 200, "sno:1#hello");
    server.Answer("/fail", 500, "server broke");
    server.Answer("/missing", 404, "none");
    server.Answer("/big", 200, std::string(4096, 'x'));
    // The length is given because the third byte is zero; built from the literal alone, the string
    // would end after two bytes.
    std::string bytes("\xFF\xD8\x00\x01\x02\xFF\xD9", 7);
    server.Answer("/pic.jpg", 200, bytes, "image/jpeg");
    server.Hang("/hang");
    server.Start();
  }
};

}  // namespace

TEST_F(HttpFixture, FormPostSendsEncodedFieldsAndReadsTheTextAnswer) {
  // A default id matches no running thread, so the comparison below also fails if the callback
  // never ran.
  std::thread::id deliveredOn;
  auto r = bw::Http::PostForm(server.Url("/text"), {{"appid", "cinderloop"}, {"q", "a b&c=d"}}, {},
                              [&](const bw::HttpRequest&) { deliveredOn = std::this_thread::get_id(); });
  EXPECT_FALSE(r->isDone());  // never before the main thread pumps
  Await(r);
  ASSERT_TRUE(r->isDone());
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->text(), "sno:1#hello");
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  // Left bare, the & inside the value would start another field, so it and the = must arrive
  // percent-encoded.
  EXPECT_EQ(seen[0].body, "appid=cinderloop&q=a%20b%26c%3Dd");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F(HttpFixture, GetKeepsEveryByte) {
  auto r = bw::Http::Get(server.Url("/pic.jpg"));
  Await(r);
  ASSERT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->text(), std::string("\xFF\xD8\x00\x01\x02\xFF\xD9", 7));
}

TEST_F(HttpFixture, FailuresCarryAnErrorText) {
  struct Case {
    std::string url;
    bw::HttpOptions options;
    long status;
    std::string errorHas;
  };
  const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x";
  bw::HttpOptions shortWait;
  shortWait.timeoutSeconds = 0.3f;
  bw::HttpOptions small;
  small.maxBytes = 1000;
  // Status 0 stands for a request that got no HTTP answer. /big keeps its 200 yet is not ok(),
  // because its 4096-byte body exceeds the limit of 1000.
  const Case cases[] = {
      {server.Url("/fail"), {}, 500, "HTTP 500"},
      {server.Url("/missing"), {}, 404, "HTTP 404"},
      {refused, {}, 0, "connect"},
      {server.Url("/hang"), shortWait, 0, "Timeout"},
      {server.Url("/big"), small, 200, "larger than 1000 bytes"},
      {"file:///etc/hostname", {}, 0, "not supported"},
  };
  for (const Case& c : cases) {
    auto r = bw::Http::PostForm(c.url, {{"appid", "cinderloop"}}, c.options);
    Await(r);
    ASSERT_TRUE(r->isDone()) << c.url;
    EXPECT_FALSE(r->ok()) << c.url;
    EXPECT_EQ(r->status(), c.status) << c.url;
    EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << c.url << ": " << r->error();
  }
}

namespace {

class Fetcher : public bw::Component {
  BW_CLASS(Fetcher)
 public:
  std::string url, got;
  uint64_t resumedInFrame = 0;
  bw::Sequence Fetch() {
    auto r = bw::Http::PostForm(url, {{"appid", "cinderloop"}});
    co_await bw::Http::Wait(r);
    // An error is stored as well, so a failed request also ends the test's loop and the comparison
    // there shows the error text.
    got = r->ok() ? r->text() : r->error();
    resumedInFrame = bw::Time::frameCount();
  }
};
BW_REFLECT(Fetcher) {}

}  // namespace

TEST_F(HttpFixture, ATimedSequenceWaitsForTheAnswerWhileFramesGoOn) {
  bw::Engine engine;
  auto& f = engine.CreateObject("Fetcher").AddComponent<Fetcher>();
  f.url = server.Url("/text");
  f.StartSequence(f.Fetch());
  int frames = 0;
  // Nothing here calls Pump(); the frames have to carry the answer to the waiting sequence. The
  // sleep gives the worker real time, and 3000 frames cap the wait.
  while (f.got.empty() && frames < 3000) {
    engine.Frame(1.f / 60.f);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(f.got, "sno:1#hello");
  // Resuming past frame 1 shows that the wait spanned frames instead of holding up the first one.
  EXPECT_GT(f.resumedInFrame, 1u);
  EXPECT_EQ(bw::Http::Pending(), 0);
}
