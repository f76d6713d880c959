// The preference store: persistence, typing, crash safety and damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/Log.hpp"
#include "platform/prefs/Prefs.hpp"

namespace fs = std::filesystem;
using bw::Log;
using bw::LogLevel;
using bw::Prefs;

namespace {

// Drives the process-wide preference store through real files in a throwaway folder: what was set
// must read back after a reopen, after the writing process is killed, and after the file is
// damaged or cannot be reached. Since the store is static, the fixture closes it around each test,
// and a test closes and reopens the same path to tell stored values from remembered ones. The log
// is the second thing checked: clean runs expect no line above Info, failed or repaired opens
// expect exactly one. The crash tests fork a child that writes and reports progress over a pipe,
// and the parent then opens the file it left.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Close();
    Log::SetEcho(false);
    Log::Clear();
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/bw-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // "sub" is left uncreated: Open has to make it, and some tests put something else in its place
    // first.
    file = (dir / "sub" / "prefs.db").string();
  }
  void TearDown() override {
    Prefs::Close();
    Log::SetEcho(true);
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(dir, ec);
  }

  // Errors count here as well as warnings; only Info lines are left out.
  std::vector<bw::LogLine> Warnings() const {
    std::vector<bw::LogLine> out;
    for (const auto& line : Log::Since(0)) {
      if (line.level != LogLevel::Info) out.push_back(line);
    }
    return out;
  }

  // The store's folder must exist, as directory_iterator throws on a missing one.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(file).parent_path())) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) out.push_back(e.path());
    }
    return out;
  }

  fs::path dir;
  std::string file;
};

// A missing file reads as an empty string, the same as a file of zero length.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PrefsTest, ValuesOfEveryTypeSurviveReopen) {
  ASSERT_TRUE(Prefs::Open(file));  // creates the missing folder
  EXPECT_TRUE(Prefs::IsOpen());
  const std::string hostile = "it's\"; DROP TABLE prefs; --";
  // The explicit length keeps all four bytes; without it the string would end at the embedded
  // zero, after "a".
  const std::string binary("a\0b\xff", 4);
  // The smallest int, written as a subtraction because 2147483648 does not fit an int before it is
  // negated.
  Prefs::SetInt("Coins", -2147483647 - 1);
  Prefs::SetFloat("Volume", 0.35f);
  Prefs::SetFloat("Weird", NAN);
  Prefs::SetString("Name", "Ünïcode ✓");
  Prefs::SetString(hostile, hostile);
  Prefs::SetString(binary, binary);
  Prefs::SetString("Gone", "x");
  Prefs::DeleteKey("Gone");
  Prefs::Close();
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_FALSE(Prefs::HasKey("Coins"));  // Close forgets memory, so what follows came from the file

  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(Prefs::GetInt("Coins"), -2147483647 - 1);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.35f);
  // NaN equals nothing, itself included, hence isnan; the default of 1 makes a lost key fail too.
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("Weird", 1.f)));
  EXPECT_EQ(Prefs::GetString("Name"), "Ünïcode ✓");
  EXPECT_EQ(Prefs::GetString(hostile), hostile);
  EXPECT_EQ(Prefs::GetString(binary), binary);
  EXPECT_FALSE(Prefs::HasKey("Gone"));

  const auto all = Prefs::All();
  std::vector<std::string> keys;
  for (const auto& e : all) keys.push_back(e.key);
  // Keys come sorted by byte value: capitals first, then binary, which starts with "a", then
  // hostile, which starts with "i".
  EXPECT_EQ(keys, (std::vector<std::string>{"Coins", "Name", "Volume", "Weird", binary, hostile}));
  EXPECT_EQ(all[0].type, bw::PrefType::Int);
  EXPECT_EQ(all[1].type, bw::PrefType::String);
  EXPECT_EQ(all[2].type, bw::PrefType::Float);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(PrefsTest, KeyHoldsOneTypeAndOtherTypesReadAsDefault) {
  // Same rules in memory and through the file.
  for (bool persisted : {false, true}) {
    SCOPED_TRACE(persisted ? "file" : "memory");
    if (persisted) {
      ASSERT_TRUE(Prefs::Open(file));
    }
    // In the memory pass nothing has been opened, so this and the calls after it work on memory
    // alone.
    Prefs::DeleteAll();
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("k", "def"), "def");
    // Replaces the int under the same key; the reopen below shows that no int row stayed behind in
    // the file.
    Prefs::SetString("k", "x");
    if (persisted) {
      Prefs::Close();
      ASSERT_TRUE(Prefs::Open(file));
    }
    // The default 7 differs from the 5 set earlier, so a leftover int could not pass for it.
    EXPECT_EQ(Prefs::GetInt("k", 7), 7);
    EXPECT_EQ(Prefs::GetString("k"), "x");
    ASSERT_EQ(Prefs::All().size(), 1u);
    EXPECT_EQ(Prefs::All()[0].type, bw::PrefType::String);
    EXPECT_EQ(Prefs::GetInt("missing", 42), 42);

    Prefs::DeleteAll();
    if (persisted) {
      Prefs::Close();
      ASSERT_TRUE(Prefs::Open(file));
    }
    EXPECT_TRUE(Prefs::All().empty());
    Prefs::Close();
  }
}

// Runs `writeOne(0)`, `writeOne(1)`, ... in a child on the store until
// `count` of them have returned, then kills it; the numbers whose writes
// returned before the kill, in order.
std::vector<int> KillWriterAfter(const std::string& file, size_t count, const std::function<void(int)>& writeOne) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // The pipe is made before the fork so that both processes hold it; the child opens the store
  // itself, so no open store crosses the fork.
  const pid_t pid = fork();
  if (pid < 0) return {};
  // The child must never return into the test runner it is a copy of: it leaves by _exit or by the
  // kill.
  if (pid == 0) {
    close(fds[0]);
    if (!Prefs::Open(file)) _exit(2);
    for (int i = 0;; ++i) {
      writeOne(i);
      // Reported only after the writes returned.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  // While the parent held its own write end, the draining loop after the kill would never see end
  // of file and would hang.
  close(fds[1]);
  std::vector<int> reported;
  int v = 0;
  while (reported.size() < count && read(fds[0], &v, sizeof v) == sizeof v) reported.push_back(v);
  // SIGKILL cannot be caught, so the child gets no chance to close the store. Numbers already in
  // the pipe survive it and are read below.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (read(fds[0], &v, sizeof v) == sizeof v) reported.push_back(v);
  close(fds[0]);
  // A child that exited by itself was not cut off mid-write. Code 2 means Open failed, 3 a failed
  // pipe write or outer batch, 4 a failed inner batch.
  EXPECT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
  return reported;
}

TEST_F(PrefsTest, KilledWriterLosesNoReturnedWrite) {
  const std::vector<int> reported = KillWriterAfter(file, 500, [](int i) {
    Prefs::SetInt("int" + std::to_string(i), i);
    Prefs::SetString("str" + std::to_string(i), "v" + std::to_string(i));
  });
  ASSERT_GE(reported.size(), 500u);

  ASSERT_TRUE(Prefs::Open(file));
  for (int i : reported) {
    // Numbering starts at 0, so the default -1 cannot be mistaken for a written value.
    ASSERT_EQ(Prefs::GetInt("int" + std::to_string(i), -1), i);
    ASSERT_EQ(Prefs::GetString("str" + std::to_string(i)), "v" + std::to_string(i));
  }
  // Being killed must not make the store look damaged at the next open.
  EXPECT_TRUE(Warnings().empty());
}

// Writes in a batch land together: a writer killed at any point leaves each
// batch whole or absent, and every batch whose End returned is whole.
TEST_F(PrefsTest, KilledWriterLeavesEachBatchWholeOrAbsent) {
  const std::vector<int> reported = KillWriterAfter(file, 300, [](int i) {
    Prefs::Batch batch;
    Prefs::SetInt("coins", i);
    Prefs::SetString("paid" + std::to_string(i), "true");
    {
      Prefs::Batch inner;  // nested: goes with the outer one
      Prefs::SetInt("index" + std::to_string(i), i);
      if (!inner.End()) _exit(4);
    }
    if (!batch.End()) _exit(3);
  });
  ASSERT_GE(reported.size(), 300u);

  ASSERT_TRUE(Prefs::Open(file));
  const int coins = Prefs::GetInt("coins", -1);
  EXPECT_GE(coins, reported.back());  // every returned batch, perhaps one more
  // Goes one past the last batch: with coins at 305, paid0 to paid305 must exist and paid306 must
  // not, which would betray a batch that landed without its coins.
  for (int i = 0; i <= coins + 1; ++i) {
    const bool paid = Prefs::GetString("paid" + std::to_string(i)) == "true";
    EXPECT_EQ(paid, i <= coins) << i;
    EXPECT_EQ(Prefs::HasKey("index" + std::to_string(i)), paid) << i;
  }
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreServesDefaults) {
  // A real store with enough rows to span several pages, then truncated.
  auto truncatedStore = [this] {
    ASSERT_TRUE(Prefs::Open(file));
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'x'));
    Prefs::Close();
    // The values alone take 400 * 100 = 40000 bytes, so cutting the file in half loses real rows.
    fs::resize_file(file, fs::file_size(file) / 2);
  };
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const std::vector<Case> cases = {
      {"garbage bytes", [this] { std::ofstream(file, std::ios::binary) << std::string(5000, '\x5a') << "junk"; }},
      {"zero length", [this] { std::ofstream(file, std::ios::binary); }},
      {"header only", [truncatedStore, this] {
         truncatedStore();
         fs::resize_file(file, 100);
       }},
      {"truncated store", truncatedStore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the previous case's set-aside file, which AsideFiles would otherwise count
    // again.
    fs::remove_all(dir);
    fs::create_directories(fs::path(file).parent_path());
    c.damage();
    // Read before Open, which moves the file away.
    const std::string damaged = ReadAll(file);
    // Drops what building the store may have logged, so the count below belongs to the next Open.
    Log::Clear();

    ASSERT_TRUE(Prefs::Open(file));
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].level, LogLevel::Warning);
    EXPECT_NE(warnings[0].text.find(file), std::string::npos) << warnings[0].text;
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damaged);  // kept byte for byte for whoever looks into it

    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_EQ(Prefs::GetInt("Coins", 3), 3);
    Prefs::SetInt("Coins", 9);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("Coins"), 9);
    // Still the one from the first open: the fresh store reopens without complaint.
    EXPECT_EQ(Warnings().size(), 1u);
    Prefs::Close();
  }
}

// A store path that cannot be looked at says why in its one line.
TEST_F(PrefsTest, AStorePathThatCannotBeReadSaysWhy) {
  fs::create_directories(fs::path(file).parent_path());
  // The link names itself, so resolving it fails with ELOOP, whose system message speaks of
  // symbolic links.
  fs::create_symlink(file, file);  // a loop
  EXPECT_FALSE(Prefs::Open(file));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].text.find("symbolic links"), std::string::npos) << Warnings()[0].text;
  // Empty parentheses would be a reason left blank.
  EXPECT_EQ(Warnings()[0].text.find("()"), std::string::npos) << Warnings()[0].text;
  EXPECT_NE(Prefs::LastError().find("symbolic links"), std::string::npos) << Prefs::LastError();
  EXPECT_FALSE(Prefs::SetInt("Coins", 4));
  EXPECT_EQ(Prefs::GetInt("Coins"), 4);
}

TEST_F(PrefsTest, UnusablePathFallsBackToMemoryAndTouchesNothing) {
  // The folder for the store is an existing regular file.
  const fs::path blocker = dir / "sub";
  std::ofstream(blocker) << "not a folder";
  EXPECT_FALSE(Prefs::Open(file));
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_EQ(ReadAll(blocker), "not a folder");
  ASSERT_EQ(Warnings().size(), 1u);
  // An Error, where a damaged file that could be replaced gives only a Warning.
  EXPECT_EQ(Warnings()[0].level, LogLevel::Error);

  // The game goes on with the value, but it is not taken for stored.
  EXPECT_FALSE(Prefs::SetInt("Coins", 4));
  EXPECT_EQ(Prefs::GetInt("Coins"), 4);
  EXPECT_EQ(Prefs::Unsaved(), std::vector<std::string>{"Coins"});
  // Checked again because the set above must not write to the path either.
  EXPECT_EQ(ReadAll(blocker), "not a folder");
}

TEST_F(PrefsTest, DefaultPathFollowsDataDirThenXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied now because setenv may invalidate what getenv returned; afterwards the old pointers are
  // only tested for null.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  setenv("XDG_DATA_HOME", "/xdg", 1);
  setenv("HOME", "/home/rider", 1);
  EXPECT_EQ(Prefs::DefaultPath("/data/run1"), "/data/run1/prefs.db");
  EXPECT_EQ(Prefs::DefaultPath(), "/xdg/brindlewisp/prefs.db");
  // A relative XDG_DATA_HOME is passed over, and the path falls through to HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Prefs::DefaultPath(), "/home/rider/.local/share/brindlewisp/prefs.db");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Prefs::DefaultPath(), "/home/rider/.local/share/brindlewisp/prefs.db");

  // Needs no else branch: the variable is already unset here.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

}  // namespace
