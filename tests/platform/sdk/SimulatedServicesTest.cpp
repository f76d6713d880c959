// The simulated vendor SDKs: records kept in the data folder across runs,
// bad files set aside, the app an address opens in, the overlay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <fstream>
#include <thread>

#include "platform/core/Engine.hpp"
#include "platform/device/Clock.hpp"
#include "platform/device/Config.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/GameServicesSdk.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/MobileBackendSdk.hpp"
#include "platform/sdk/OutsideApp.hpp"
#include "platform/sdk/PlatformOverlay.hpp"
#include "platform/sdk/PlatformReport.hpp"
#include "platform/sdk/PlatformSdk.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/ui/UiInput.hpp"

namespace fs = std::filesystem;
using namespace bw;

namespace {

// The SDKs, clock and device are static, so the fixture resets them on both sides of a test. No
// folder is opened here: a test that wants its records on disk calls PlatformSdk::Open(dir)
// itself, and one that doesn't works without stored files.
class SimulatedServices : public ::testing::Test {
 protected:
  Engine engine;
  std::string dir;
  // Where in the log Warned starts reading. A test that loops over cases moves it forward, so that
  // a warning from one case cannot pass for the next.
  int mark = 0;

  void SetUp() override {
    Log::SetEcho(false);
    Config::Clear();
    Clock::Reset();
    Device::Reset();
    PlatformSdk::ResetAll();
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/bw-sdk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    mark = Log::Count();
  }
  void TearDown() override {
    PlatformSdk::ResetAll();
    Device::Reset();
    Clock::Reset();
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The next run of the process: the SDKs forget their memory and read the folder.
  void NextRun() {
    // Only the SDKs are reset. The clock keeps its time, which lets a test move it forward between
    // two runs and find notifications that fell due in the gap.
    PlatformSdk::ResetAll();
    PlatformSdk::Open(dir);
  }
  static NotificationChannel Channel(const std::string& id) {
    NotificationChannel c;
    c.id = id;
    c.name = "Channel " + id;
    return c;
  }
  // The body is built from the title, so "now" gives "now body" and a test can tell which
  // notification it sees. The default channel still has to be registered by the test for the
  // notification to be delivered.
  static LocalNotification At(const std::string& title, Clock::DateTime when, const std::string& channel = "ch") {
    LocalNotification n;
    n.title = title;
    n.body = title + " body";
    n.channel = channel;
    n.deliveryTime = when;
    return n;
  }
  bool Warned(const std::string& part) const {
    for (const LogLine& l : Log::Since(mark))
      if (l.level == LogLevel::Warning && l.text.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

// At 12:00 "soon" is set for 13:00 and "later" for 17:00. The second run starts at 14:00, between
// the two, so one has passed and the other still waits.
TEST_F(SimulatedServices, ScheduledNotificationsOutliveTheRunAndThoseDueMeanwhileCountAsShown) {
  Clock::SetUtc(*Clock::ParseUtc("2026-05-01T12:00:00Z"));
  Clock::SetLocalOffsetMinutes(0);
  PlatformSdk::Open(dir);
  LocalNotifications::RegisterChannel(Channel("ch"));
  const Clock::DateTime now = Clock::LocalDate();
  LocalNotifications::Schedule(At("soon", LocalNotifications::AddSeconds(now, 3600)));
  LocalNotifications::Schedule(At("later", LocalNotifications::AddSeconds(now, 5 * 3600)));

  // No engine step comes before the reset, so the first run has no frame in which to deliver
  // anything itself.
  Clock::AdvanceHours(2);
  NextRun();
  auto all = LocalNotifications::All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].state, LocalNotification::State::DeliveredWhileAway);
  EXPECT_EQ(all[1].state, LocalNotification::State::Scheduled);
  EXPECT_EQ(LocalNotifications::Channels().size(), 1u);
  int expired = 0;
  // Added after the folder was read and still called: the expiry is announced at the next frame,
  // not during Open. The comparison adds 1 for "soon" alone.
  LocalNotifications::AddExpiredListener([&](const LocalNotification& n) { expired += n.title == "soon"; });
  engine.Step(1);
  EXPECT_EQ(expired, 1);

  // New ids go on from the old ones.
  const int id = LocalNotifications::Schedule(At("third", Clock::LocalDate()));
  EXPECT_GT(id, all[1].id);
}

// Two of the three are due at once, as a delivery time equal to the present counts as due. The one
// whose channel was never registered ends as Dropped and does not reach the delivered listener,
// hence a count of 1.
TEST_F(SimulatedServices, ANotificationComesDueAsABannerAndOnAMissingChannelIsDropped) {
  LocalNotifications::RegisterChannel(Channel("ch"));
  int delivered = 0;
  LocalNotifications::AddDeliveredListener([&](const LocalNotification&) { ++delivered; });
  LocalNotifications::Schedule(At("now", Clock::LocalDate()));
  LocalNotifications::Schedule(At("lost", Clock::LocalDate(), "nowhere"));
  LocalNotifications::Schedule(At("tomorrow", LocalNotifications::AddSeconds(Clock::LocalDate(), 86400)));
  engine.Step(1);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(PlatformOverlay::instance->bannerShown(), "now: now body");
  EXPECT_TRUE(engine.Find("PlatformOverlay/Banner")->activeSelf());
  auto all = LocalNotifications::All();
  EXPECT_EQ(all[0].state, LocalNotification::State::Delivered);
  EXPECT_EQ(all[1].state, LocalNotification::State::Dropped);
  EXPECT_EQ(all[2].state, LocalNotification::State::Scheduled);
  // A tenth of a second past the banner's time, so the check does not hang on the exact frame at
  // which it closes.
  engine.StepSeconds(PlatformOverlay::kBannerSeconds + 0.1f);
  EXPECT_FALSE(engine.Find("PlatformOverlay/Banner")->activeSelf());
}

TEST_F(SimulatedServices, UnreadableFilesAreKeptAsideAndTheServiceStartsAfresh) {
  struct Case {
    const char* file;
    std::string text;
  };
  // Well-formed JSON, 150000 arrays deep: the trouble is the nesting alone, which could exhaust
  // the stack of a parser that recurses once per level.
  const std::string deep = std::string(150000, '[') + std::string(150000, ']');
  // Only the first text is broken as JSON. The others parse by the grammar but have a wrong type,
  // a number out of range, or too much size or depth. For instance 4294967297 is 2^32 + 1, which
  // would turn into a plausible id of 1 if cut to 32 bits, and the padded file holds over 2 MB of
  // spaces.
  const Case cases[] = {{"notifications.json", "{not json"},
                        {"notifications.json", R"({"nextId":1,"channels":[],"notifications":[{"id":"x"}]})"},
                        {"notifications.json", R"({"nextId":1e40,"channels":[],"notifications":[]})"},
                        {"notifications.json", R"({"nextId":1,"channels":[],"notifications":[{"id":4294967297}]})"},
                        {"notifications.json", "{\"nextId\":1,\"pad\":\"" + std::string(2 << 20, ' ') + "\"}"},
                        {"game_services.json", R"({"achievements":{"a":"lots"}})"},
                        {"game_services.json", "{\"achievements\":" + deep + "}"},
                        {"mobile_backend.json", "[1,2]"},
                        {"mobile_backend.json", deep}};
  for (const Case& c : cases) {
    PlatformSdk::ResetAll();
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(fs::path(dir) / c.file) << c.text;
    mark = Log::Count();
    PlatformSdk::Open(dir);
    bool kept = false;
    // rfind with position 0 tests for a prefix: the file set aside keeps its old name, followed by
    // ".corrupt-" and an ending that the test leaves open.
    for (auto& e : fs::directory_iterator(dir)) kept |= e.path().filename().string().rfind(std::string(c.file) + ".corrupt-", 0) == 0;
    EXPECT_TRUE(kept) << c.file << " " << c.text.substr(0, 80);
    EXPECT_TRUE(Warned("starting afresh")) << c.file;
  }
  EXPECT_TRUE(LocalNotifications::All().empty());
  EXPECT_TRUE(GameServicesSdk::Achievements().empty());
}

// Ids are ints, so counting on from 2147483647 would overflow. Both stored queues put the counter
// at that edge, and two new notifications must still get positive, consecutive ids that no stored
// one has.
TEST_F(SimulatedServices, NotificationIdsNeverOverflowWhateverTheStoredQueueSays) {
  Clock::SetUtc(*Clock::ParseUtc("2026-05-01T12:00:00Z"));
  struct Case {
    const char* what;
    std::string queue;
    size_t kept;
  };
  // The fields after the id, shared by the stored entries. Delivery is a month after the clock set
  // above, so they are still waiting when the file is read.
  const std::string later = R"("channel":"ch","title":"t","body":"b","deliveryTime":"2026-06-01T00:00:00",)"
                            R"("smallIcon":"","largeIcon":"","reschedule":false,"state":"Scheduled")";
  const Case cases[] = {
      {"the last id the largest int", R"({"nextId":1,"channels":[],"notifications":[{"id":2147483646,)" + later +
                                          R"(},{"id":2147483647,)" + later + "}]}",
       2},
      {"the next id the largest int", R"({"nextId":2147483647,"channels":[],"notifications":[]})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlatformSdk::ResetAll();
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(fs::path(dir) / "notifications.json") << c.queue;
    PlatformSdk::Open(dir);
    ASSERT_EQ(LocalNotifications::All().size(), c.kept);
    const int a = LocalNotifications::Schedule(At("a", Clock::LocalDate()));
    const int b = LocalNotifications::Schedule(At("b", Clock::LocalDate()));
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    std::set<int> ids;
    for (const LocalNotification& n : LocalNotifications::All()) ids.insert(n.id);
    // A set drops duplicates, so a reused id would make it smaller than the queue: 4 ids are
    // expected in the first case, 2 in the second.
    EXPECT_EQ(ids.size(), c.kept + 2);  // every id its own
    // And they read back the same in the next run.
    NextRun();
    EXPECT_EQ(LocalNotifications::All().size(), c.kept + 2);
    EXPECT_EQ(LocalNotifications::All().back().id, b);
  }
}

// The dependency checks run on worker threads: a finished one is joined
// when the next check starts, and closing the SDKs at exit waits for those
// still running (their completions run), so none is left unjoined.
TEST_F(SimulatedServices, DependencyCheckThreadsAreJoinedByTheNextCheckAndAtClose) {
  // Atomic because the completions run on worker threads. They hold it by reference, so no check
  // may still be running when the test returns.
  std::atomic<int> completed{0};
  MobileBackendSdk::CheckAndFixDependenciesAsync([&](MobileBackendSdk::DependencyStatus) { ++completed; });
  MobileBackendSdk::WaitForTasks();
  EXPECT_EQ(MobileBackendSdk::UnjoinedTasks(), 0);
  // Finished checks go as new ones start: a long run does not pile them up.
  for (int i = 0; i < 20; ++i) {
    // Read before the check starts; otherwise a quick completion could be counted already and the
    // wait below would never end.
    const int before = completed.load();
    MobileBackendSdk::CheckAndFixDependenciesAsync([&](MobileBackendSdk::DependencyStatus) { ++completed; });
    while (completed.load() == before) std::this_thread::yield();
  }
  // A completion adds to the count before its thread has finished, so a few may still be unjoined
  // here. The bound allows for that while ruling out all 20 piling up.
  EXPECT_LT(MobileBackendSdk::UnjoinedTasks(), 10);

  std::atomic<bool> release{false};
  MobileBackendSdk::CheckAndFixDependenciesAsync([&](MobileBackendSdk::DependencyStatus) {
    while (!release.load()) std::this_thread::yield();
    ++completed;
  });
  // Close blocks this thread until the held check completes, so the release has to come from
  // another one.
  std::thread opener([&] { release = true; });
  PlatformSdk::Close();
  opener.join();
  // 1 check at first, 20 in the loop and the held one make 22.
  EXPECT_EQ(completed.load(), 22) << "Close returned before a running check completed";
  EXPECT_EQ(MobileBackendSdk::UnjoinedTasks(), 0);
}

TEST_F(SimulatedServices, AnalyticsLinesAccumulateAcrossRunsAndTheTokenIsKept) {
  PlatformSdk::Open(dir);
  MobileBackendSdk::LogEvent("first_run");
  const std::string token = MobileBackendSdk::RegistrationToken();
  EXPECT_EQ(token.size(), 64u);
  NextRun();
  MobileBackendSdk::LogEvent("second_run", "n", int64_t{2});
  EXPECT_EQ(MobileBackendSdk::RegistrationToken(), token);
  std::ifstream in(fs::path(dir) / "analytics.jsonl");
  std::string a, b, c;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_NE(a.find("\"first_run\""), std::string::npos);
  EXPECT_NE(b.find("\"second_run\""), std::string::npos);
  // Exactly two lines: the second run appended to the file instead of replacing it, and reopening
  // wrote no event of its own.
  EXPECT_FALSE(std::getline(in, c));
}

TEST_F(SimulatedServices, InTheWindowAnOpenedAddressLeavesTheGameUntilThePlayerComesBack) {
  // Records each focus change in order, so the test can compare the whole sequence and notice a
  // repeated or missing call.
  struct Probe : Component {
    std::vector<bool> focus;
    void OnFocus(bool f) override { focus.push_back(f); }
    const ClassInfo& Info() const override {
      static ClassInfo info("Probe");
      return info;
    }
  };
  Probe& probe = engine.CreateObject("Probe").AddComponent<Probe>();
  PlatformSdk::Open(dir);
  // Headless: an address only goes on record.
  Device::OpenURL("https://www.example.com/a");
  EXPECT_TRUE(probe.focus.empty());
  EXPECT_FALSE(OutsideApp::Away());

  Device::SetDesktopOpener(true);  // what the window does
  Device::OpenURL("https://www.example.com/b");
  // Focus is lost within OpenURL itself; no frame has been stepped since.
  EXPECT_EQ(probe.focus, std::vector<bool>{false});
  EXPECT_TRUE(OutsideApp::Away());
  EXPECT_EQ(PlatformOverlay::instance->screen(), "outside");
  EXPECT_EQ(PlatformReport::Handle({{"cmd", "platform"}})["away"], true);
  engine.Step(1);
  GameObject* back = engine.Find("PlatformOverlay/Screen/Panel/Button");
  ASSERT_NE(back, nullptr);
  // The screen covers the game: nothing below it can be touched.
  EXPECT_EQ(engine.Service<UiInput>().Tap(*back), "");
  // The tap alone brings the player back, again without a further frame.
  EXPECT_EQ(probe.focus, (std::vector<bool>{false, true}));
  EXPECT_FALSE(OutsideApp::Away());
  Device::SetDesktopOpener(false);
}

TEST_F(SimulatedServices, TheDriverReportRefusesBadControlsAndAppliesGoodOnes) {
  // Three refusals: a sign-in word that is not known, a message given as plain text where an
  // object is needed, and an unknown dependency status.
  auto bad = PlatformReport::Handle({{"cmd", "platform"}, {"signIn", "maybe"}});
  EXPECT_FALSE(bad["ok"]);
  EXPECT_FALSE(PlatformReport::Handle({{"cmd", "platform"}, {"message", "hi"}})["ok"]);
  EXPECT_FALSE(PlatformReport::Handle({{"cmd", "platform"}, {"dependencyStatus", "Broken"}})["ok"]);
  auto good = PlatformReport::Handle(
      {{"cmd", "platform"}, {"signIn", "failure"}, {"message", {{"from", "a@example.com"}, {"body", "b"}}}});
  ASSERT_TRUE(good["ok"]) << good.dump();
  EXPECT_EQ(SdkSettings::gameServicesSignIn.Get(), "failure");
  int seen = 0;
  // Subscribed after the message was handed in, yet it still arrives: the message is held until
  // the next frame, while the sign-in setting above applied at once.
  MobileBackendSdk::SubscribeMessageReceived([&](const MobileBackendSdk::MessageReceivedEvent& e) { seen += e.message.from == "a@example.com"; });
  engine.Step(1);
  EXPECT_EQ(seen, 1);
  auto report = PlatformReport::Handle({{"cmd", "platform"}});
  EXPECT_EQ(report["mobileBackend"]["messages"][0]["from"], "a@example.com");
  // Each list is an array even with nothing recorded, as for the notifications here, so a reader
  // of the report can loop over it without checking for null.
  for (const char* key : {"openedUrls", "toasts", "channels", "notifications", "shares", "analytics"})
    EXPECT_TRUE(report[key].is_array()) << key;
}
