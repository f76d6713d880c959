// The guarded way in for every data file, and the bounded quoting of bad
// values in error lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/device/DataFile.hpp"
#include "support/DriverProcess.hpp"
#include "support/HostilePaths.hpp"

using bw::DataFile;
using nlohmann::json;

namespace {

// `[[[ ... 1 ... ]]]`, `depth` levels deep.
std::string Nested(size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

}  // namespace

// Each hostile path is tried through the same call, which must fail with the problem text listed
// for it. The limit of 1 << 20 bytes is generous, so what the path is gets it refused rather than
// a small limit.
TEST(DataFile, AnythingButARegularFileUnderItsLimitIsRefusedUnreadAndAtOnce) {
  const std::string dir = MakeTempDir("datafile");
  for (const HostilePath& h : HostilePaths()) {
    SCOPED_TRACE(h.what);
    // The row's index names its file: subtracting the first row's address from this one's gives 0,
    // 1, 2 and so on. That needs HostilePaths() to hand back the same container on each call.
    const std::string path = h.make(dir + "/" + std::to_string(&h - &HostilePaths()[0]) + ".json");
    // The marker text shows whether a refused read cleared or filled the caller's string.
    std::string text = "untouched", problem;
    EXPECT_FALSE(DataFile::Read(path, 1 << 20, &text, &problem));
    EXPECT_NE(problem.find(h.problem), std::string::npos) << problem;
    EXPECT_EQ(text, "untouched");
  }
  // 2000 bytes against a limit of 1000, so only the size can be the reason for refusal.
  std::ofstream(dir + "/big.json") << std::string(2000, ' ');
  std::string problem;
  EXPECT_FALSE(DataFile::Read(dir + "/big.json", 1000, nullptr, &problem));
  EXPECT_EQ(problem, "is larger than 1000 bytes");
  EXPECT_FALSE(DataFile::Read(dir + "/none.json", 1000, nullptr, &problem));
  EXPECT_EQ(problem, "cannot be read");
  std::filesystem::remove_all(dir);
}

TEST(DataFile, ExistsNeverThrowsAndCountsABrokenLinkAsSomething) {
  const std::string dir = MakeTempDir("exists");
  // The two links point at each other, so following either one never ends at a file. A link may be
  // made before its target exists.
  std::filesystem::create_symlink(dir + "/b", dir + "/a");
  std::filesystem::create_symlink(dir + "/a", dir + "/b");
  EXPECT_TRUE(DataFile::Exists(dir + "/a"));            // a loop: its reader says so
  EXPECT_FALSE(DataFile::Exists(dir + "/a/level00.json"));  // through the loop: nothing
  // A name of 5000 characters is longer than common file systems allow, so the lookup itself
  // fails. That must come back as false, not as an exception.
  EXPECT_FALSE(DataFile::Exists(dir + "/" + std::string(5000, 'x')));
  EXPECT_FALSE(DataFile::Exists(dir + "/none"));
  std::filesystem::remove_all(dir);
}

TEST(DataFile, ADocumentNestedPastTheLimitIsRefusedWhereItGoesTooDeep) {
  struct Case {
    std::string text;
    bool ok;
    const char* problem;
  };
  // Offsets count from 0: with 65 brackets the one too many is at byte 64. In the object case
  // `{"a":` takes 5 bytes and one level, so the 64th bracket is the 65th level, at byte 5 + 63 =
  // 68.
  const Case cases[] = {
      {Nested(DataFile::kMaxDepth), true, ""},
      {Nested(DataFile::kMaxDepth + 1), false, "nested deeper than 64 levels at byte 64"},
      {"{\"a\":" + Nested(150000) + "}", false, "nested deeper than 64 levels at byte 68"},
      // Brackets inside strings are text, not levels.
      {"[\"" + std::string(1000, '[') + "\"]", true, ""},
      {"[\"\\\"" + std::string(1000, '{') + "\"]", true, ""},
  };
  for (const Case& c : cases) {
    // Only the first 80 characters go into the trace, as one case is over 300000 bytes long.
    SCOPED_TRACE(c.text.substr(0, 80));
    json doc;
    std::string field, problem;
    EXPECT_EQ(DataFile::ParseJson(c.text, &doc, &field, &problem), c.ok) << problem;
    if (!c.ok) {
      EXPECT_EQ(field, "(document)");
      EXPECT_EQ(problem, c.problem);
    }
  }
}

TEST(DataFile, AnExcerptIsAShortPrefixHoweverLargeOrDeepTheValue) {
  // Built by hand, without the parser's limit: what a caller may hold (and
  // never copied: copying recurses too).
  json deep = json::array();
  json* inner = &deep;
  // emplace_back returns the new element, so inner steps down one level each time round and no
  // recursion is needed to build the value.
  for (int i = 0; i < 200000; ++i) inner = &inner->emplace_back(json::array());
  inner->push_back(1);
  json wide = json::array();
  for (int i = 0; i < 100000; ++i) wide.push_back(i);
  const json shortOne = json::parse(R"({"a":[1,"x",null]})"), longString = std::string(1 << 20, 'y'),
             longKey = {{std::string(1000, 'k'), 1}};
  struct Case {
    const char* what;
    const json* value;
    std::string shown;
  };
  // Each cut text is 37 characters and three dots, 40 in all. For the long string that is the
  // quote and 36 letters, for the long key the brace, the quote and 35 letters.
  const Case cases[] = {
      {"short", &shortOne, R"({"a":[1,"x",null]})"},
      {"deep", &deep, std::string(37, '[') + "..."},
      {"wide", &wide, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,1..."},
      {"a long string", &longString, "\"" + std::string(36, 'y') + "..."},
      {"a long key", &longKey, "{\"" + std::string(35, 'k') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DataFile::Excerpt(*c.value), c.shown);
    EXPECT_LE(DataFile::Excerpt(*c.value).size(), DataFile::kExcerptChars);
  }
  EXPECT_EQ(DataFile::Excerpt(std::string_view("abc"), 40), "abc");
  // The dots count towards the limit: 7 letters and 3 dots make 10.
  EXPECT_EQ(DataFile::Excerpt(std::string_view(std::string(50, 'z')), 10), "zzzzzzz...");
}
