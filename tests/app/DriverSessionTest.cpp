// Driver sessions against the real binary.
#include <gtest/gtest.h>

#include "support/DriverProcess.hpp"

// Runs two processes in turn on one data folder: the first stores an int and a string and quits,
// the second must read both back from disk.
TEST(DriverSession, APreferenceSetInOneRunIsReadInTheNext) {
  std::string dir = MakeTempDir("prefs");
  {
    DriverProcess game({"--data-dir", dir});
    EXPECT_TRUE(game.Send({{"cmd", "set_pref"}, {"key", "Coins"}, {"type", "int"}, {"value", 420}})["ok"]);
    EXPECT_TRUE(game.Send({{"cmd", "set_pref"}, {"key", "IsCarUnlock2"}, {"type", "string"}, {"value", "true"}})["ok"]);
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    // The first game has to be gone before the second starts, because a data folder still in use
    // turns another game away.
    EXPECT_EQ(game.Wait(), 0);
  }
  DriverProcess again({"--data-dir", dir});
  // With a key, the answer carries a single "value"; without one, as below, it carries a "prefs"
  // object indexed by key.
  auto coins = again.Send({{"cmd", "prefs"}, {"key", "Coins"}});
  EXPECT_EQ(coins["value"], 420);
  auto all = again.Send({{"cmd", "prefs"}});
  EXPECT_EQ(all["prefs"]["IsCarUnlock2"], "true");
  // Static operations are reachable by class name through the name table.
  auto viaGameData = again.Send({{"cmd", "call"}, {"class", "GameData"}, {"method", "GetCoins"}});
  EXPECT_EQ(viaGameData["result"], 420) << viaGameData.dump();
  again.Send({{"cmd", "quit"}});
}

// Sends raw lines, since several cases are not valid JSON, to one process, so each case also shows
// that the session survived those before it.
TEST(DriverSession, BadCommandsGetAClearAnswerAndTheSessionGoesOn) {
  DriverProcess game({"--data-dir", MakeTempDir("bad")});
  struct Case {
    std::string line;
    const char* errorPart;
  };
  // The byte 83 case: the text before the brackets is 20 bytes, at offsets 0 to 19, and the object
  // itself is level 1. The 64th bracket, at offset 83, therefore opens level 65. Sixty brackets
  // stay within the limit, so that line parses and fails on the field's type instead. Likewise 3
  // << 20 bytes exceed the line limit, while 1 << 19 fit and get as far as the command lookup.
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
      // Deep and long lines: answered in one short line (a field nested
      // 100,000 deep overflowed the stack while its error was written).
      {R"({"cmd":"get","path":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "not JSON: nested deeper than 64 levels at byte 83"},
      {R"({"cmd":"get","path":)" + std::string(60, '[') + std::string(60, ']') + "}",
       "\"path\" is a string, not [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[..."},
      {R"({"cmd":"step","frames":)" + std::string(60, '[') + "1" + std::string(60, ']') + "}", "frames"},
      {R"({"cmd":")" + std::string(3 << 20, 'f') + R"("})", "a command line is at most 1048576 bytes"},
      {R"({"cmd":")" + std::string(1 << 19, 'f') + R"("})", "unknown command \"ffffffffffffffffffffffffffffffffffff..."},
  };
  for (const Case& c : cases) {
    auto a = game.SendLine(c.line);
    // Only the first 80 characters go into the failure message, as a case can be 3 MB long.
    EXPECT_FALSE(a["ok"]) << c.line.substr(0, 80);
    EXPECT_NE(a.value("error", "").find(c.errorPart), std::string::npos) << a.dump();
    // Holds for the huge inputs too, so an error may quote only a shortened piece of what was
    // sent.
    EXPECT_LT(a.dump().size(), 300u);
  }
  // A line with no end is answered once it passes the limit, not when (or
  // if) its newline comes; the rest of it is dropped as it arrives.
  auto cut = game.SendLine(std::string(2 << 20, 'x'), false);
  // The false argument leaves the line without its newline: 2 MB are sent, twice the limit, and
  // the answer must come anyway.
  EXPECT_NE(cut.value("error", "").find("at most 1048576 bytes"), std::string::npos) << cut.dump();
  // These 8 MB still belong to the line already answered. They must bring no second error, or that
  // error would be read here in place of the scene's answer.
  EXPECT_EQ(game.SendLine(std::string(8 << 20, 'x') + "\n" + R"({"cmd":"scene"})")["ok"], true);
  auto t = game.Send({{"cmd", "step"}, {"seconds", 0.5}});
  EXPECT_TRUE(t["ok"]);
  // Half a second at 60 frames a second is 30 frames, counted from 0, so the refused step commands
  // above moved nothing.
  EXPECT_EQ(t["frame"], 30);
  game.Send({{"cmd", "quit"}});
}

// Refused numbers must leave the frame count, the stored coins and the clock untouched, so a known
// value is set for the last two first and compared after the cases.
TEST(DriverSession, NumbersThatWouldWrapAreRefusedNamingTheField) {
  DriverProcess game({"--data-dir", MakeTempDir("numbers")});
  ASSERT_TRUE(game.Send({{"cmd", "set_pref"}, {"key", "Coins"}, {"type", "int"}, {"value", 40}})["ok"]);
  const std::string clockBefore = game.Send({{"cmd", "clock"}, {"utc", "2026-12-22T10:00:00Z"}})["utc"];
  struct Case {
    std::string line;
    const char* field;  // the error line names it
  };
  // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits; 2147483648 is one more than an int
  // holds. The hour counts are finite but leave the clock's range: from 2026, 5000000 hours is
  // about 570 years on, past 2262, and -4000000 about 456 years back, before 1678.
  const Case cases[] = {
      {R"({"cmd":"step","seconds":1e308})", "\"seconds\""},
      {R"({"cmd":"step","seconds":-0.5})", "\"seconds\""},
      {R"({"cmd":"step","frames":4294967297})", "\"frames\""},
      {R"({"cmd":"step","frames":18446744073709551615})", "\"frames\""},
      {R"({"cmd":"step","frames":2.5})", "\"frames\""},
      {R"({"cmd":"step","frames":"10"})", "\"frames\""},
      {R"({"cmd":"set_pref","key":"Coins","type":"int","value":1e300})", "\"value\""},
      {R"({"cmd":"set_pref","key":"Coins","type":"int","value":2147483648})", "\"value\""},
      {R"({"cmd":"set_pref","key":"Coins","type":"int","value":7.5})", "\"value\""},
      {R"({"cmd":"set_pref","key":"Coins","type":"float","value":1e300})", "\"value\""},
      {R"({"cmd":"set_pref","key":7,"type":"int","value":1})", "\"key\""},
      {R"({"cmd":"call","class":"GameData","method":"SetCoins","args":[4294967297]})", "\"args[0]\""},
      {R"({"cmd":"call","class":"GameData","method":"SetCoins","args":[1e300]})", "\"args[0]\""},
      {R"({"cmd":"clock","utc":"1677-12-31T23:59:59Z"})", "\"utc\""},
      {R"({"cmd":"clock","utc":"2262-01-01T00:00:00Z"})", "\"utc\""},
      {R"({"cmd":"clock","advance_hours":1e300})", "\"advance_hours\""},
      {R"({"cmd":"clock","advance_hours":5000000})", "\"advance_hours\""},
      {R"({"cmd":"clock","advance_hours":-4000000})", "\"advance_hours\""},
      {R"({"cmd":"log","since":-1})", "\"since\""},
      {R"({"cmd":"log","since":1e20})", "\"since\""},
      {R"({"cmd":"focus","value":1})", "\"value\""},
      {R"({"cmd":"get","path":5})", "\"path\""},
      {R"({"cmd":"key","key":"Up","down":"yes"})", "\"down\""},
      {"", "blank"},
      {"   \t", "blank"},
  };
  for (const Case& c : cases) {
    auto a = game.SendLine(c.line);
    // The default of true makes an answer without "ok" count as a failure.
    EXPECT_FALSE(a.value("ok", true)) << c.line << " -> " << a.dump();
    const std::string error = a.value("error", "");
    EXPECT_NE(error.find(c.field), std::string::npos) << c.line << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // Nothing refused took effect: no frames stepped, no value stored, the clock where it was set.
  auto step = game.Send({{"cmd", "step"}, {"frames", 0}});
  // Stepping zero frames reads the counter without advancing it.
  EXPECT_EQ(step["frame"], 0) << step.dump();
  // A wrapped SetCoins argument would have left 1 here instead of 40.
  EXPECT_EQ(game.Send({{"cmd", "prefs"}, {"key", "Coins"}})["value"], 40);
  auto clock = game.Send({{"cmd", "clock"}, {"advance_hours", 0}});
  // Advancing by zero hours reads the clock. The first 13 characters reach to the hour,
  // "2026-12-22T10", so minutes and seconds are not compared.
  EXPECT_EQ(clock["utc"].get<std::string>().substr(0, 13), clockBefore.substr(0, 13)) << clock.dump();
  // The edges themselves are taken.
  EXPECT_TRUE(game.Send({{"cmd", "step"}, {"frames", 3.0}})["ok"]);
  // The largest int, one below the value refused above.
  EXPECT_TRUE(game.Send({{"cmd", "set_pref"}, {"key", "Big"}, {"type", "int"}, {"value", 2147483647}})["ok"]);
  // One second before the refused start of 2262; the next line is one second after the refused end
  // of 1677.
  EXPECT_EQ(game.Send({{"cmd", "clock"}, {"utc", "2261-12-31T23:59:59Z"}})["utc"], "2261-12-31T23:59:59Z");
  EXPECT_EQ(game.Send({{"cmd", "clock"}, {"utc", "1678-01-01T00:00:00Z"}})["utc"], "1678-01-01T00:00:00Z");
  EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
  EXPECT_EQ(game.Wait(), 0);
}
