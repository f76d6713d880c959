// Handing idle library code back to the page cache: clean code pages go and
// come back unchanged on use, written ones stay, and the releaser drops only
// after the resident set grew and then held still.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/CodePages.hpp"

using namespace bw;

namespace {

// The test links the SQLite library and calls it only where it says so.
constexpr const char* kLibrary = "libsqlite3";

struct CodeMapping {
  uintptr_t start = 0, end = 0;
  size_t rssKb = 0, anonymousKb = 0;
};

// The library's executable mappings, as /proc/self/smaps has them now.
std::vector<CodeMapping> CodeMappings() {
  std::vector<CodeMapping> out;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool in = false;
  while (std::getline(smaps, line)) {
    unsigned long long a, b;
    char perms[8];
    if (std::sscanf(line.c_str(), "%llx-%llx %7s", &a, &b, perms) == 3 && line.find(':') > line.find(' ')) {
      in = std::string(perms) == "r-xp" && line.find(kLibrary) != std::string::npos;
      if (in) out.push_back({static_cast<uintptr_t>(a), static_cast<uintptr_t>(b)});
    } else if (in && line.rfind("Rss:", 0) == 0) {
      out.back().rssKb = std::strtoull(line.c_str() + 4, nullptr, 10);
    } else if (in && line.rfind("Anonymous:", 0) == 0) {
      out.back().anonymousKb = std::strtoull(line.c_str() + 10, nullptr, 10);
    }
  }
  return out;
}

size_t ResidentKb() {
  size_t kb = 0;
  for (const CodeMapping& m : CodeMappings()) kb += m.rssKb;
  return kb;
}

void TouchAll() {
  long page = sysconf(_SC_PAGESIZE);
  for (const CodeMapping& m : CodeMappings())
    for (uintptr_t p = m.start; p < m.end; p += page) (void)*reinterpret_cast<volatile const uint8_t*>(p);
}

std::string SqliteSays(const char* sql) {
  sqlite3* db = nullptr;
  std::string answer;
  if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
    sqlite3_exec(
        db, sql,
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          return 0;
        },
        &answer, nullptr);
  }
  sqlite3_close(db);
  return answer;
}

// Reads and writes code pages directly: a thread sanitizer keeps no shadow
// of a library's code, so these accesses are left out of its checks.
[[gnu::no_sanitize_thread]] uint8_t Peek(uintptr_t at) { return *reinterpret_cast<const volatile uint8_t*>(at); }

// Writes `value` into a code page the way a debugger does: the page becomes
// the process's private copy.
[[gnu::no_sanitize_thread]] void Poke(uintptr_t at, uint8_t value) {
  long page = sysconf(_SC_PAGESIZE);
  void* base = reinterpret_cast<void*>(at & ~static_cast<uintptr_t>(page - 1));
  ASSERT_EQ(mprotect(base, page, PROT_READ | PROT_WRITE | PROT_EXEC), 0);
  *reinterpret_cast<volatile uint8_t*>(at) = value;
  ASSERT_EQ(mprotect(base, page, PROT_READ | PROT_EXEC), 0);
}

}  // namespace

TEST(CodePages, CleanCodeLeavesTheResidentSetAndRunsUnchangedAfterwards) {
  ASSERT_EQ(SqliteSays("select 6*7"), "42");
  ASSERT_FALSE(CodeMappings().empty());
  TouchAll();
  size_t before = ResidentKb();
  ASSERT_GT(before, 64u);

  CodePageDrop drop = DropCleanCodePages(kLibrary);
  EXPECT_GE(drop.mappings, 1);
  EXPECT_EQ(drop.skipped, 0);
  EXPECT_GE(drop.residentBytes, before * 1024 / 2);
  EXPECT_LT(ResidentKb(), before / 4);

  // The code comes back from the file as it was.
  EXPECT_EQ(SqliteSays("select group_concat(x, '-') from (select 1 as x union select 2 union select 3)"), "1-2-3");
  EXPECT_EQ(sqlite3_libversion_number(), SQLITE_VERSION_NUMBER);

  // Nothing else matches: nothing is dropped.
  CodePageDrop none = DropCleanCodePages("no-such-library-here");
  EXPECT_EQ(none.mappings + none.skipped, 0);
  EXPECT_EQ(DropCleanCodePages("").mappings, 0);
}

TEST(CodePages, MappingWithAWrittenPageKeepsItsPrivateCopy) {
  std::vector<CodeMapping> maps = CodeMappings();
  ASSERT_FALSE(maps.empty());
  long page = sysconf(_SC_PAGESIZE);
  // A byte in the middle of the code, not run while it is changed.
  uintptr_t at = (maps.front().start + (maps.front().end - maps.front().start) / 2) & ~static_cast<uintptr_t>(page - 1);
  at += 17;
  const uint8_t original = Peek(at);
  Poke(at, static_cast<uint8_t>(original ^ 0xFF));

  CodePageDrop drop = DropCleanCodePages(kLibrary);
  EXPECT_GE(drop.skipped, 1);
  // Dropped, the page would read as the file's byte again.
  EXPECT_EQ(Peek(at), static_cast<uint8_t>(original ^ 0xFF));
  bool someWritten = false;
  for (const CodeMapping& m : CodeMappings()) someWritten |= m.anonymousKb > 0;
  EXPECT_TRUE(someWritten);

  Poke(at, original);
  EXPECT_EQ(SqliteSays("select 6*7"), "42");
}

TEST(CodePages, ReleaserDropsOnceGrowthHasSettled) {
  using Clock = IdleCodeReleaser::Clock;
  const auto s = std::chrono::seconds(1);
  const size_t MB = 1u << 20;
  struct Step {
    int second;
    size_t residentMb;
    bool due;
  };
  // Each case: resident file-backed memory seen at whole seconds.
  const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
      {"first frames compiled, then still: drop", {{0, 80, false}, {1, 80, true}}},
      {"still compiling: wait until it stops", {{0, 60, false}, {1, 70, false}, {2, 80, false}, {3, 80, true}}},
      {"after a drop, small growth is left alone",
       {{0, 80, false}, {1, 80, true}, {2, 36, false}, {3, 38, false}, {4, 38, false}}},
      {"after a drop, a new compile burst drops again once still",
       {{0, 80, false}, {1, 80, true}, {2, 50, false}, {3, 50, true}}},
  };
  for (const auto& [name, steps] : cases) {
    IdleCodeReleaser r({"libLLVM"}, s, 4 * MB);
    Clock::time_point t0{};
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& st = steps[i];
      bool due = r.Due(t0 + st.second * s, st.residentMb * MB);
      EXPECT_EQ(due, st.due) << name << ", step " << i;
      if (due) r.Dropped(36 * MB);
      // Between checks nothing is looked at, whatever the size.
      EXPECT_FALSE(r.Due(t0 + st.second * s + s / 2, 500 * MB)) << name << ", step " << i;
    }
  }
}
