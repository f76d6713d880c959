// Driver sessions against the real binary.
#include <gtest/gtest.h>

#include "support/DriverProcess.hpp"

// Two processes run one after the other on the same data directory, so the second can know the
// values only from what the first left there.
TEST(DriverSession, APreferenceSetInOneRunIsReadInTheNext) {
  std::string dir = MakeTempDir("prefs");
  {
    DriverProcess game({"--data-dir", dir});
    EXPECT_TRUE(game.Send({{"cmd", "set_pref"}, {"key", "Coins"}, {"type", "int"}, {"value", 420}})["ok"]);
    EXPECT_TRUE(game.Send({{"cmd", "set_pref"}, {"key", "IsCarUnlock2"}, {"type", "string"}, {"value", "true"}})["ok"]);
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    // Waiting for exit code 0 ensures the first process has ended before the second opens the
    // directory.
    EXPECT_EQ(game.Wait(), 0);
  }
  DriverProcess again({"--data-dir", dir});
  auto coins = again.Send({{"cmd", "prefs"}, {"key", "Coins"}});
  EXPECT_EQ(coins["value"], 420);
  // Without a key, the answer holds a map under "prefs" instead of a single "value".
  auto all = again.Send({{"cmd", "prefs"}});
  EXPECT_EQ(all["prefs"]["IsCarUnlock2"], "true");
  // Static operations are reachable by class name through the name table.
  auto viaGameData = again.Send({{"cmd", "call"}, {"class", "GameData"}, {"method", "GetCoins"}});
  EXPECT_EQ(viaGameData["result"], 420) << viaGameData.dump();
  again.Send({{"cmd", "quit"}});
}

// All the bad commands go to one process, so each answer also shows that the session survived the
// one before.
TEST(DriverSession, BadCommandsGetAClearAnswerAndTheSessionGoesOn) {
  DriverProcess game({"--data-dir", MakeTempDir("bad")});
  struct Case {
    std::string line;
    const char* errorPart;
  };
  const Case cases[] = {
      {R"({"cmd":"fly"})", "unknown command"},
      {R"({"cmd":"step","frames":-1})", "frames"},
      {R"({"cmd":"get","path":"nowhere"})", "no object"},
      {R"({"cmd":"call","class":"NoSuchClass","method":"X"})", "NoSuchClass"},
      {R"({"cmd":"set_pref","key":"k","type":"int","value":"x"})", "type"},
      {R"({"cmd":"clock","utc":"yesterday"})", "utc"},
      // Numbers an int or the clock cannot hold.
      {R"({"cmd":"step","frames":1e20})", "frames"},
      {R"({"cmd":"step","seconds":1e300})", "seconds"},
      {R"({"cmd":"set_pref","key":"k","type":"int","value":1e20})", "value"},
      {R"({"cmd":"log","since":1e20})", "since"},
      {R"({"cmd":"clock","utc":"8773-01-01T00:00:00Z"})", "utc"},
      {R"({"cmd":"clock","advance_hours":1e30})", "advance_hours"},
  };
  for (const Case& c : cases) {
    // Each line must be valid JSON, since it is parsed here before sending; 1e20 parses as a
    // floating-point number.
    auto a = game.Send(nlohmann::json::parse(c.line));
    EXPECT_FALSE(a["ok"]) << c.line;
    // A missing "error" becomes an empty string, which fails the search instead of throwing.
    EXPECT_NE(a.value("error", "").find(c.errorPart), std::string::npos) << a.dump();
  }
  auto t = game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  EXPECT_TRUE(t["ok"]);
  // Half a second at 60 frames per second is 30 frames; no earlier step was accepted.
  EXPECT_EQ(t["frame"], 30);
  game.Send({{"cmd", "quit"}});
}
