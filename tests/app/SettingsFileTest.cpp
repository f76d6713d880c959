// The settings a player or a deployment gives with --settings, through the
// real binary: a file the game cannot take whole stops it in one line naming
// the key, one it can take is used, and the README lists exactly the
// settings the game declares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/DriverProcess.hpp"
#include "support/GameToEnd.hpp"

namespace {

TEST(SettingsFile, AKeyTheGameDoesNotTakeStopsItInOneLineNamingTheKey) {
  struct Case {
    const char* name;
    const char* text;
    std::string says;  // after "brindlewisp: FILE: "
  };
  const Case cases[] = {
      {"misspelled", R"({"xmlUrlAndroid": "http://127.0.0.1:9/none", "xmlUrlAndriod": "http://127.0.0.1:9/none"})",
       "xmlUrlAndriod: is not a setting of this game (did you mean xmlUrlAndroid?)"},
      {"wrong-kind", R"({"adCloseSeconds": "3"})", "adCloseSeconds: must be a number"},
      {"out-of-range", R"({"adFillRate": 1.5})", "adFillRate: must be from 0 to 1"},
      {"not-a-word", R"({"gameServicesSignIn": "maybe"})", "gameServicesSignIn: must be success or failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeTempDir("settings");
    const std::string file = dir + "/" + c.name + ".json";
    std::ofstream(file) << c.text;
    // As a player starts it, and as a script drives it.
    for (std::vector<std::string> mode : {std::vector<std::string>{"--headless"}, {"--drive"}}) {
      mode.insert(mode.end(), {"--data-dir", dir + "/data", "--settings", file});
      const Ended e = RunGameToEnd(mode, R"({"cmd":"quit"})" "\n");
      EXPECT_EQ(e.code, 2) << e.err;
      EXPECT_EQ(e.err, "brindlewisp: " + file + ": " + c.says + "\n");
      EXPECT_EQ(e.out, "");  // not one driver answer: it stopped before the game began
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/data")) << "nothing of the player's was touched";
    std::filesystem::remove_all(dir);
  }
}

TEST(SettingsFile, AFileTheGameTakesIsUsed) {
  const std::string dir = MakeTempDir("settings");
  std::ofstream(dir + "/settings.json") << R"({"startScene": "Menu", "xmlUrlAndroid": "http://127.0.0.1:9/none",
                                               "imagePathUrl": "http://127.0.0.1:9/img/", "adLoadSeconds": 0})";
  DriverProcess game({"--data-dir", dir + "/data", "--settings", dir + "/settings.json"});
  EXPECT_EQ(game.Send({{"cmd", "scene"}}).value("scene", ""), "Menu");
  game.Send({{"cmd", "quit"}});
  EXPECT_EQ(game.Wait(), 0);
  std::filesystem::remove_all(dir);
}

// The README's settings section is the game's own listing, word for word:
// a setting added, renamed or given another value shows there.
TEST(SettingsFile, TheReadmeListsEverySettingTheGameDeclaresAndNoOther) {
  const Ended listed = RunGameToEnd({"--list-settings"});
  ASSERT_EQ(listed.code, 0) << listed.err;
  std::ifstream readme(std::string(BW_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << readme.rdbuf();
  const std::string s = text.str();
  const std::string begin = "<!-- settings: the output of brindlewisp --list-settings -->\n";
  const std::string end = "<!-- end of settings -->";
  const size_t from = s.find(begin), to = s.find(end);
  ASSERT_NE(from, std::string::npos) << "README.md has no line " << begin;
  ASSERT_NE(to, std::string::npos) << "README.md has no line " << end;
  EXPECT_EQ(s.substr(from + begin.size(), to - from - begin.size()), listed.out)
      << "scripts/readme-settings.py build rewrites the README's section from the game's listing";
  // Every layer's table is in the game, down to the platform's.
  for (const char* name : {"`appIdentifier`", "`adFillRate`", "`xmlUrlAndroid`", "`youTubeVideoUrl`", "`soundBank`",
                           "`levelFolder`", "`startScene`"})
    EXPECT_NE(listed.out.find(name), std::string::npos) << name;
}

}  // namespace
