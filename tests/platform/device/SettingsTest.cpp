// The settings table: a settings file is taken whole or refused in one line
// naming the key, declared values stand until given, and the listing says
// what each setting may be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/Config.hpp"
#include "support/TempFolder.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Settings.hpp"

namespace fs = std::filesystem;
using namespace bw;

namespace {

// A table of the kinds a subsystem declares.
const Setting<std::string> testUrl("tests", {.name = "testUrl", .value = "http://built.in/x.php", .about = "an address"});
// Both bounds belong to the range, so 0 and 100 are themselves allowed.
const Setting<int> testCount("tests", {.name = "testCount", .value = 4, .min = 0, .max = 100, .about = "a count"});
// With no bounds declared, the only limit left is what a 32-bit int can hold.
const Setting<int> testOffset("tests", {.name = "testOffset", .value = -1, .about = "any whole number"});
const Setting<float> testRate("tests", {.name = "testRate", .value = 0.25f, .min = 0, .max = 1, .about = "a share"});
// A lower bound alone: messages and the listing then say "0.1 or more" rather than "from ... to".
const Setting<float> testSeconds("tests",
                                 {.name = "testSeconds", .value = 10, .unit = "s", .min = 0.1, .about = "a wait"});
const Setting<float> testRatio("tests", {.name = "testRatio", .value = 2, .about = "any number"});
const Setting<bool> testEnabled("tests", {.name = "testEnabled", .value = true, .about = "a switch"});
// A text setting with words accepts only those words, and a refusal lists them.
const Setting<std::string> testMode("tests", {.name = "testMode", .value = "on", .words = {"on", "off", "auto"},
                                              .about = "one of three words"});
// No built-in value is declared here, so the listing shows the note in its place.
const Setting<std::string> testFolder("tests", {.name = "testFolder", .about = "a folder",
                                                .valueNote = "the assets' own"});

// The settings above are constants shared by all the tests, and only the values given to them live
// in Config. Clearing Config before and after each test is therefore enough to bring back the
// built-in values.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Config::Clear();
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    Config::Clear();
    Log::SetEcho(true);
  }
  std::string Write(const std::string& name, const std::string& text) { return temp.Write(name, text); }
  TempFolder temp{"settings"};
  // Bound to a member of temp, which therefore has to come first.
  const fs::path& dir = temp.dir;
};

TEST_F(SettingsTest, AGoodFileIsTakenWholeAndTheRestKeepTheirBuiltInValues) {
  // Before anything is loaded, Get falls back to the declared value while Given stays empty, which
  // is how a caller can tell the two apart.
  EXPECT_EQ(testUrl.Get(), "http://built.in/x.php");
  EXPECT_FALSE(testUrl.Given().has_value());
  // The marker shows that a successful load leaves the caller's error string alone.
  std::string error = "unchanged";
  // The file mixes the kinds on purpose: a value on its upper bound, one on its lower bound, a
  // whole number for a float and -7.0 for an int.
  ASSERT_TRUE(Config::LoadOverrides(
      Write("good.json", R"({"testUrl": "http://127.0.0.1:8080/x.php", "testCount": 100, "testRate": 0,
                            "testSeconds": 30, "testOffset": -7.0, "testEnabled": false, "testMode": "auto"})"),
      &error));
  EXPECT_EQ(error, "unchanged");
  EXPECT_EQ(testUrl.Get(), "http://127.0.0.1:8080/x.php");
  EXPECT_EQ(testCount.Get(), 100);  // a bound is inside the range
  EXPECT_FLOAT_EQ(testRate.Get(), 0.f);
  EXPECT_FLOAT_EQ(testSeconds.Get(), 30.f);  // a whole number is a number
  EXPECT_EQ(testOffset.Get(), -7);           // and a number with nothing after the point a whole one
  EXPECT_FALSE(testEnabled.Get());
  EXPECT_EQ(testMode.Get(), "auto");
  EXPECT_FLOAT_EQ(testRatio.Get(), 2.f);  // not in the file: built in
  EXPECT_EQ(Log::Count(), 0);
}

TEST_F(SettingsTest, ABadFileIsRefusedInOneLineNamingTheKeyAndChangesNothing) {
  struct Case {
    const char* file;
    std::string text;
    std::string says;  // what the line says after "FILE: "
  };
  // Three numbers fail at different widths: 3000000000 is past the int maximum of 2147483647,
  // 1e300 fits a double but not a float, and 1e400 does not fit a double. The misspelled and
  // unknown rows put a good testUrl beside the bad key, so applying the good half of a file would
  // be noticed.
  const std::vector<Case> cases = {
      {"misspelled.json", R"({"testUrl": "x", "testCont": 5})",
       "testCont: is not a setting of this game (did you mean testCount?)"},
      {"case.json", R"({"testurl": "x"})", "testurl: is not a setting of this game (did you mean testUrl?)"},
      {"unknown.json", R"({"testUrl": "x", "port": 8080})", "port: is not a setting of this game"},
      {"number-for-text.json", R"({"testUrl": 8080})", "testUrl: must be text (a JSON string)"},
      {"text-for-whole.json", R"({"testCount": "12"})", "testCount: must be a whole number"},
      {"fraction-for-whole.json", R"({"testCount": 1.5})", "testCount: must be a whole number"},
      {"text-for-number.json", R"({"testRate": "0.5"})", "testRate: must be a number"},
      {"text-for-flag.json", R"({"testEnabled": "true"})", "testEnabled: must be true or false"},
      {"number-for-flag.json", R"({"testEnabled": 1})", "testEnabled: must be true or false"},
      {"null.json", R"({"testUrl": null})", "testUrl: must be text (a JSON string)"},
      {"nested.json", R"({"testUrl": {"url": "x"}})", "testUrl: must be text (a JSON string)"},
      {"above.json", R"({"testRate": 1.5})", "testRate: must be from 0 to 1"},
      {"below.json", R"({"testCount": -1})", "testCount: must be from 0 to 100"},
      {"below-min-only.json", R"({"testSeconds": 0})", "testSeconds: must be 0.1 or more"},
      {"past-int.json", R"({"testOffset": 3000000000})", "testOffset: is beyond a 32-bit whole number"},
      {"past-float.json", R"({"testRatio": 1e300})", "testRatio: is beyond a float's range"},
      {"past-double.json", R"({"testRatio": 1e400})", "testRatio: is a number beyond the range of a double"},
      {"word.json", R"({"testMode": "fast"})", "testMode: must be on, off or auto"},
      {"control-key.json", "{\"test\\nUrl\": \"x\"}", "test\\x0aUrl: is not a setting of this game"},
      {"syntax.json", R"({"testUrl": "x",)", "(document): not valid JSON at byte"},
      {"array.json", R"([{"testUrl": "x"}])", "must hold one JSON object keyed by setting name"},
      {"empty.json", "", "(document): not valid JSON at byte"},
      {"directory.json", "", "is a directory, not a file"},
      {"fifo.json", "", "is not a regular file"},
      {"huge.json", std::string(2 << 20, ' '), "is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Config::Clear();
    // A value given earlier has to survive the refusal, just as testUrl has to stay at its
    // built-in value. Clearing first keeps one case from affecting the next.
    testCount.Set(7);
    std::string path = Write(c.file, c.text);
    // These two rows need something other than a file at the path, so the file just written is
    // removed and a directory or a pipe takes its name.
    if (std::string(c.file) == "directory.json") {
      fs::remove(path);
      fs::create_directory(path);
    } else if (std::string(c.file) == "fifo.json") {
      fs::remove(path);
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);  // nobody writes: reading it would block for ever
    }
    std::string error;
    EXPECT_FALSE(Config::LoadOverrides(path, &error));
    // Only the start of the line is compared, so a row may leave out the part that varies, such as
    // the byte position of a syntax error.
    EXPECT_EQ(error.rfind(path + ": " + c.says, 0), 0u) << error;
    // The key with a line break in it is the hard case: it has to be shown as \x0a for the message
    // to stay on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(testUrl.Get(), "http://built.in/x.php");  // nothing of a refused file applied
    EXPECT_EQ(testCount.Get(), 7);
  }
  std::string error;
  // For a file that does not exist the message has the same shape, the path and then the problem.
  EXPECT_FALSE(Config::LoadOverrides((dir / "missing.json").string(), &error));
  EXPECT_EQ(error, (dir / "missing.json").string() + ": cannot be read");
  EXPECT_EQ(Log::Count(), 0);  // the caller says it, once
}

// Set takes a value of any of these kinds without complaint. Whether it suits the setting is
// decided when it is read, and one that does not suit gives the built-in value.
TEST_F(SettingsTest, ValuesSetInTheProgramReadAsTheirKindOrLeaveTheBuiltInValue) {
  testCount.Set(12);
  EXPECT_EQ(testCount.Get(), 12);
  EXPECT_EQ(Config::Text("testCount"), "12");  // a number reads as its text
  Config::Set("testCount", "13");
  EXPECT_EQ(testCount.Get(), 13);  // and text holding one as the number
  // The fallback is the declared 4, not the 13 that was set before: the new value has replaced it.
  Config::Set("testCount", 0.5);
  EXPECT_EQ(testCount.Get(), 4);  // not a whole number: built in
  // 1e300 is a valid double but far above the largest float, about 3.4e38.
  Config::Set("testRatio", 1e300);
  EXPECT_FLOAT_EQ(testRatio.Get(), 2.f);  // past a float
  Config::Set("testEnabled", "false");
  EXPECT_FALSE(testEnabled.Get());
  Config::Set("testEnabled", 2);
  EXPECT_TRUE(testEnabled.Get());
  // Has tells whether a value was given. This test never set testUrl, so its declaration alone
  // must not count.
  EXPECT_FALSE(Config::Has("testUrl"));
}

TEST_F(SettingsTest, TheListingGivesEachSettingItsKindValueAndRangeInDeclarationOrder) {
  const std::string listing = Settings::Listing();
  for (const char* row : {
           "| `testUrl` | tests | text | `http://built.in/x.php` |  | an address |\n",
           "| `testCount` | tests | whole number | `4` | from 0 to 100 | a count |\n",
           "| `testOffset` | tests | whole number | `-1` |  | any whole number |\n",
           "| `testRate` | tests | number | `0.25` | from 0 to 1 | a share |\n",
           "| `testSeconds` | tests | number, s | `10` | 0.1 or more | a wait |\n",
           "| `testEnabled` | tests | flag | `true` | true, false | a switch |\n",
           "| `testMode` | tests | text | `on` | on, off, auto | one of three words |\n",
           "| `testFolder` | tests | text | the assets' own |  | a folder |\n",
       }) {
    EXPECT_NE(listing.find(row), std::string::npos) << row << listing;
  }
  // testUrl is declared first and testFolder last in the table above, and both come from this one
  // source file, so their order is fixed.
  EXPECT_LT(listing.find("`testUrl`"), listing.find("`testFolder`"));
  // An ASSERT, because the next line follows the pointer.
  ASSERT_NE(Settings::Find("testRate"), nullptr);
  EXPECT_EQ(Settings::Find("testRate")->table, "tests");
  // Names are matched with their case, so a spelling that differs only in case finds nothing.
  EXPECT_EQ(Settings::Find("testrate"), nullptr);
}

TEST(SettingsDeathTest, ASecondDeclarationOfOneNameStopsTheProgram) {
  // The declaration runs in a child process, so the program ending there does not end the test
  // run. The expected text is a pattern matched against what the child writes to standard error,
  // and it must name both tables, the first owner and the newcomer.
  EXPECT_DEATH(Setting<int>("elsewhere", {.name = "testCount"}), "\"testCount\" is declared by tests and again by elsewhere");
}

}  // namespace
