// The mobile backend's component: dependency checks, messaging one second
// after start, and analytics events with their counters.
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/MobileBackendSdk.hpp"
#include "platform/ui/Text.hpp"
#include "services/JFirebaseManager.hpp"
#include "services/ServicesFixture.hpp"

namespace {

using Backend = bw::MobileBackendSdk;
// The status name is appended to this to form the whole expected line, for example one ending in
// "dependencies: Missing".
constexpr const char* kUnresolved = "Could not resolve all Firebase dependencies: ";

class Firebase : public ServicesFixture {
 protected:
  // Runs the component's first frame, then waits for the backend's tasks, so callers can check
  // results at once. The engine keeps the object; the returned pointer is good until it is
  // destroyed.
  JFirebaseManager* Start() {
    auto& m = Add<JFirebaseManager>("Firebase");
    EXPECT_FALSE(JFirebaseManager::instance);  // not before its first frame
    engine.Step(1);
    Backend::WaitForTasks();
    return &m;
  }
  // Counts error lines logged since mark whose text matches exactly; each comparison adds 0 or 1.
  int ErrorLines(const std::string& text) const {
    int n = 0;
    for (const bw::LogLine& l : bw::Log::Since(mark)) n += l.level == bw::LogLevel::Error && l.text == text;
    return n;
  }
};

}  // namespace

TEST_F(Firebase, EachStartChecksTwiceAndAFailureIsReportedTwice) {
  struct Case {
    const char* status;
    int failureLines;
    bool defaultApp;
  };
  for (const Case& c : {Case{"Available", 0, true}, Case{"Missing", 2, false}, Case{"UpdateRequired", 2, false}}) {
    // Without a reset the check counter would carry over between cases, while the test expects 2
    // each time.
    bw::PlatformSdk::ResetAll();
    bw::Config::Set("mobileBackendDependencyStatus", c.status);
    mark = bw::Log::Count();
    JFirebaseManager* m = Start();
    EXPECT_EQ(JFirebaseManager::instance.get(), m);
    EXPECT_TRUE(m->gameObject().keptAcrossLoads());
    EXPECT_EQ(Backend::DependencyChecks(), 2) << c.status;
    EXPECT_EQ(ErrorLines(std::string(kUnresolved) + c.status), c.failureLines) << c.status;
    EXPECT_EQ(Backend::DefaultAppCreated(), c.defaultApp) << c.status;
    // The object survives scene loads, so it must be destroyed by hand. The step lets that take
    // effect before the next Start expects instance to be null.
    engine.Destroy(m->gameObject());
    engine.Step(1);
  }
}

TEST_F(Firebase, MessagingStartsOneSecondAfterStartAndShowsTokenAndSender) {
  bw::Config::Set("messagingToken", "tok-123");
  JFirebaseManager* m = Start();
  bw::Text& token = Add<bw::Text>("TokenLabel");
  bw::Text& message = Add<bw::Text>("MessageLabel");
  m->tokenText = &token;
  m->messgeText = &message;
  // Raised before the component listens, so the backend has to hold it.
  Backend::RaiseMessage({"news@brindlewisp.example", "a new level"});
  // 0.9 s stays short of the one-second start and the next 0.2 s passes it, so the two checks
  // bracket the moment.
  engine.StepSeconds(0.9f);
  EXPECT_EQ(token.GetText(), "");
  EXPECT_EQ(message.GetText(), "");
  engine.StepSeconds(0.2f);
  EXPECT_EQ(token.GetText(), "Token tok-123");
  EXPECT_EQ(Logged("Received Registration Token: tok-123"), 1);
  // The message that waited for a listener arrives now, showing its sender.
  EXPECT_EQ(message.GetText(), "Message Text news@brindlewisp.example");
  Backend::RaiseMessage({"second@brindlewisp.example", "body"});
  engine.Step(1);
  EXPECT_EQ(message.GetText(), "Message Text second@brindlewisp.example");
  EXPECT_EQ(Logged("Received a new message from: second@brindlewisp.example"), 1);
}

TEST_F(Firebase, MissingLabelsAreSkipped) {
  Start();
  Backend::RaiseMessage({"x@brindlewisp.example", ""});
  // Long enough to pass the one-second start, so the held message is delivered with both label
  // fields still unset.
  engine.StepSeconds(1.5f);
  EXPECT_EQ(Logged("Received a new message from: x@brindlewisp.example"), 1);
}

TEST_F(Firebase, EventsCarryTheirOwnNamesAndErrorAndClaimCountsAreSeparate) {
  // The store is opened before the component starts, so the events go to the file read back below.
  bw::PlatformSdk::Open(DataDir());
  JFirebaseManager* m = Start();
  m->AnalyticEventError("crash_menu");
  m->AnalyticEventClaimReward("claim_double");
  m->AnalyticEventError("crash_menu");
  m->AnalyticEventError("crash_level");
  m->AnalyticEventClaimReward("claim_daily");
  m->AnalyticEvent1();
  m->AnalyticEventScore(120);
  m->AnalyticEventProgress(0.5f);
  m->AnalyticEventLevelUp(4);
  struct Expected {
    const char* name;
    const char* parameter;
    nlohmann::json value;
  };
  // Counters run per kind of event, not per name: the errors crash_menu, crash_menu, crash_level
  // carry 1, 2, 3, while the two claims in between carry 1 and 2.
  const Expected expected[] = {{"crash_menu", "percent", 1},   {"claim_double", "percent", 1}, {"crash_menu", "percent", 2},
                               {"crash_level", "percent", 3},  {"claim_daily", "percent", 2},  {"login", "", nullptr},
                               {"post_score", "score", 120},   {"progress", "percent", 0.5},   {"level_up", "level", 4}};
  // The backend's file in the data dir, one event a line.
  std::ifstream in(bw::PlatformSdk::PathOf("analytics.jsonl"));
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // This must stop the test on a mismatch, because the loop uses the same index for both lists.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["name"], expected[i].name) << i;
    EXPECT_EQ(lines[i].value("parameter", ""), expected[i].parameter) << i;
    // A key absent from the line reads as null here and as empty text above, which is what the
    // login row expects.
    EXPECT_EQ(lines[i].value("value", nlohmann::json()), expected[i].value) << i;
  }
  EXPECT_EQ(m->errorCount, 3);
  EXPECT_EQ(m->claimCount, 2);
}

// The counter rises before the name is judged: the refused call takes 1, so the accepted one
// carries 2.
TEST_F(Firebase, ANameTheServiceRefusesIsDroppedButStillCounted) {
  JFirebaseManager* m = Start();
  m->AnalyticEventError("Level 3 failed");  // spaces are not allowed in event names
  m->AnalyticEventError("level_3_failed");
  auto events = Backend::Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "level_3_failed");
  // std::get throws if the value is held as another type, so this also checks that the count is
  // sent as an integer.
  EXPECT_EQ(std::get<int64_t>(events[0].value), 2);
}
