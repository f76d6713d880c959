// Device services: log capture, random numbers, the device clock, the
// device description and opening addresses (settings: SettingsTest.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/Clock.hpp"
#include "platform/device/Config.hpp"
#include "support/TempFolder.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Random.hpp"

namespace fs = std::filesystem;
using namespace bw;
using namespace std::chrono_literals;

namespace {

// Log, Config, Clock and Device are used through static calls, so what one test sets would reach
// the next. The fixture therefore resets them before each test, and all but the captured log again
// afterwards.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Config::Clear();
    Clock::Reset();
    Device::Reset();
    // Without a temporary folder the test stops here instead of writing files at some other place.
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    Config::Clear();
    Clock::Reset();
    Device::Reset();
    Log::SetEcho(true);
  }
  std::string Write(const std::string& name, const std::string& text) { return temp.Write(name, text); }
  TempFolder temp{"device"};
  // This refers into temp, so temp has to be declared before it.
  const fs::path& dir = temp.dir;
};

TEST_F(DeviceTest, LogCaptureIsBoundedAndIndexesKeepCounting) {
  // 50 lines more than the log holds, so exactly the 50 oldest must drop out.
  const int total = static_cast<int>(Log::kCapacity) + 50;
  // From several threads at once, as off-thread completions write.
  std::vector<std::thread> writers;
  // Thread t writes lines t, t + 4, t + 8 and so on, so the four together write each number below
  // total once, in no fixed order.
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t, total] {
      for (int i = t; i < total; i += 4) Log::Info("line " + std::to_string(i));
    });
  }
  for (auto& w : writers) w.join();
  // Count is the number of lines ever written, not the number still held.
  EXPECT_EQ(Log::Count(), total);
  const auto all = Log::Since(0);
  ASSERT_EQ(all.size(), Log::kCapacity);
  // Indexes 0 to total - 1 were given out and the last kCapacity of them remain, so the oldest one
  // left is 50. The text of that line is not checked, since the threads interleave freely.
  EXPECT_EQ(all.front().index, 50);
  EXPECT_EQ(all.back().index, total - 1);

  Log::Warning("last");
  // The next index after total lines is total, so asking from there gives just the new line.
  const auto tail = Log::Since(total);
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_EQ(tail[0].text, "last");
  EXPECT_EQ(tail[0].level, LogLevel::Warning);
  EXPECT_TRUE(Log::Since(total + 1).empty());
}

TEST_F(DeviceTest, RandomRepeatsWithASeedAndKeepsItsBounds) {
  // Whole numbers, floats in a range and plain values are drawn in turn, so one seed has to fix
  // all three kinds. Integer arguments pick the whole-number Range, float arguments the other.
  auto draw = [] {
    std::vector<double> v;
    for (int i = 0; i < 200; ++i) {
      v.push_back(Random::Range(0, 1000));
      v.push_back(Random::Range(-1.f, 1.f));
      v.push_back(Random::Value());
    }
    return v;
  };
  Random::Seed(42);
  const auto first = draw();
  Random::Seed(42);
  // Exact comparison is right here: ints and floats widen to double without loss, so equal draws
  // give equal vectors.
  EXPECT_EQ(draw(), first);
  Random::Seed(43);
  EXPECT_NE(draw(), first);

  // Empty integer ranges give the minimum.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 3), 5);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

  // The upper bound of a whole-number range is left out, so -3 to 3 can give -3, -2, -1, 0, 1 and
  // 2. With 20000 draws all six are practically certain to turn up.
  std::set<int> seen;
  bool fullRangeOk = true;
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const int r = Random::Range(-3, 3);
    ASSERT_GE(r, -3);
    ASSERT_LT(r, 3);
    seen.insert(r);
    // The width of this range, 2^32 - 1, does not fit an int, so a width worked out in int would
    // overflow. The result must still stay below INT_MAX.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    fullRangeOk = fullRangeOk && wide < INT_MAX;
    const float f = Random::Range(10.f, 20.f);
    ASSERT_GE(f, 10.f);
    ASSERT_LE(f, 20.f);
    const float u = Random::Value();
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_TRUE(fullRangeOk);
  EXPECT_GE(lo, 0.f);
  EXPECT_LE(hi, 1.f);
  // About 200 of the 20000 draws should fall in each outer hundredth, so missing one would mean
  // the values do not fill the range from 0 to 1.
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
}

TEST_F(DeviceTest, ClockCanBeSetAdvancedAndReset) {
  const auto set = Clock::ParseUtc("2026-12-22T10:00:00Z");
  ASSERT_TRUE(set.has_value());
  Clock::SetUtc(*set);
  EXPECT_TRUE(Clock::IsSet());
  // It keeps running from the set point.
  const auto now = Clock::UtcNow();
  EXPECT_GE(now, *set);
  // The hour is only slack for a slow run. The date below is compared no finer than the hour for
  // the same reason.
  EXPECT_LT(now, *set + 1h);
  const auto d = Clock::UtcDate();
  EXPECT_EQ(std::vector<int>({d.year, d.month, d.day, d.hour}), std::vector<int>({2026, 12, 22, 10}));

  // 9 days take 22 December 10:00 to 31 December 10:00, and 14.5 hours more to 1 January 00:30.
  Clock::AdvanceHours(24 * 9 + 14.5);  // across the new year
  const auto a = Clock::UtcDate();
  EXPECT_EQ(std::vector<int>({a.year, a.month, a.day, a.hour, a.minute}), std::vector<int>({2027, 1, 1, 0, 30}));
  // 90 minutes back from 00:30 is 23:00 the day before, so local day, month and year all differ
  // from the UTC ones.
  Clock::SetLocalOffsetMinutes(-90);
  const auto local = Clock::LocalDate();
  EXPECT_EQ(std::vector<int>({local.year, local.month, local.day, local.hour, local.minute}),
            std::vector<int>({2026, 12, 31, 23, 0}));
  // UTC goes from 00:30 back to 23:30 on the 31st. The local offset still in force must not enter
  // into it.
  Clock::AdvanceHours(-1);
  EXPECT_EQ(Clock::UtcDate().day, 31);

  Clock::Reset();
  EXPECT_FALSE(Clock::IsSet());
  const auto real = std::chrono::system_clock::now();
  // After a reset the clock follows the system clock again; the minute allows for the time between
  // the two readings.
  EXPECT_LT(std::chrono::abs(Clock::UtcNow() - real), 1min);
}

TEST_F(DeviceTest, ClockParsesOnlyTheUtcFormat) {
  EXPECT_EQ(Clock::FormatUtc(*Clock::ParseUtc("2026-12-22T10:00:00Z")), "2026-12-22T10:00:00Z");
  // A fraction of a second is accepted when parsing and left out when formatting. 2028 is a leap
  // year, so 29 February is a real date.
  EXPECT_EQ(Clock::FormatUtc(*Clock::ParseUtc("2028-02-29T23:59:59.750Z")), "2028-02-29T23:59:59Z");
  EXPECT_EQ(Clock::FormatUtc(std::chrono::system_clock::time_point{}), "1970-01-01T00:00:00Z");
  // The edges of what a time point holds come back as written; past them
  // the value would wrap, so they are refused.
  EXPECT_EQ(Clock::FormatUtc(*Clock::ParseUtc("1678-01-01T00:00:00Z")), "1678-01-01T00:00:00Z");
  EXPECT_EQ(Clock::FormatUtc(*Clock::ParseUtc("2261-12-31T23:59:59Z")), "2261-12-31T23:59:59Z");
  // Besides the years out of range, these cover a missing time or Z, a space for the T, a month,
  // hour or minute too high, 29 February in a common year, an offset instead of Z, trailing text,
  // a letter among digits and a point with no digits after it.
  for (const char* bad : {"1677-12-31T23:59:59Z", "2262-01-01T00:00:00Z", "0000-01-01T00:00:00Z", "9999-12-31T23:59:59Z", "2026-12-22", "2026-12-22T10:00:00", "2026-12-22 10:00:00Z", "2026-13-01T00:00:00Z",
                          "2027-02-29T00:00:00Z", "2026-12-22T24:00:00Z", "2026-12-22T10:60:00Z",
                          "2026-12-22T10:00:00+01:00", "2026-12-22T10:00:00Zjunk", "2026-1a-22T10:00:00Z",
                          "2026-12-22T10:00:00.Z"}) {
    EXPECT_FALSE(Clock::ParseUtc(bad).has_value()) << bad;
  }
}

TEST_F(DeviceTest, DeviceDescribesTheMachineUntilTold) {
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the system name and a space.
  EXPECT_EQ(Device::OperatingSystem().rfind(std::string(u.sysname) + " ", 0), 0u) << Device::OperatingSystem();
  EXPECT_NE(Device::OperatingSystem().find(u.machine), std::string::npos);
  Device::SetOperatingSystem("Android OS 13 / API-33");
  EXPECT_EQ(Device::OperatingSystem(), "Android OS 13 / API-33");
  EXPECT_EQ(Device::AppVersion(), "0.1.0");
  EXPECT_EQ(Device::AppIdentifier(), "com.brindlewisp.stunt");
  // A configured identifier takes the place of the built-in one at the next call, with no reset
  // between.
  Config::Set("appIdentifier", "com.example.other");
  EXPECT_EQ(Device::AppIdentifier(), "com.example.other");
  EXPECT_EQ(std::make_pair(Device::ScreenWidth(), Device::ScreenHeight()), std::make_pair(1280, 720));
}

TEST_F(DeviceTest, OpenUrlRecordsOnlyAcceptedAddresses) {
  // These must be recorded exactly as given and in this order. The upper-case one shows that the
  // scheme is matched without regard to case and that the address is not rewritten.
  const std::vector<std::string> accepted = {"https://example.org/a?b=c&d=e", "http://127.0.0.1:8080/",
                                             "market://details?id=com.brindlewisp.stunt", "mailto:team@example.org",
                                             "HTTPS://EXAMPLE.ORG"};
  const std::vector<std::string> refused = {
      "https://example.org/\nX-Injected: 1", "https://a\tb", std::string("https://a\0b", 11), "https://a\x7f",
      "file:///etc/passwd", "javascript:alert(1)", "intent://x", "", "https:", ":https://x", "--help",
      "example.org"};
  for (const auto& url : accepted) Device::OpenURL(url);
  for (const auto& url : refused) {
    // Clearing first means that the one line found below belongs to this address.
    Log::Clear();
    Device::OpenURL(url);
    const auto lines = Log::Since(0);
    ASSERT_EQ(lines.size(), 1u) << url;
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    // A refused address may hold a line break, and quoting it must not split the warning into two
    // lines.
    EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);
  }
  EXPECT_EQ(Device::OpenedUrls(), accepted);
  Device::ClearOpenedUrls();
  EXPECT_TRUE(Device::OpenedUrls().empty());
}

TEST_F(DeviceTest, DesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  // A stand-in xdg-open on PATH that records its arguments.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  const fs::path out = dir / "args.txt";
  const fs::path script = bin / "xdg-open";
  // The script writes the argument count and the first argument to a temporary name and then
  // renames it. The wait below looks for the final name, so it cannot find a half-written file.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '"
                        << out.string() << ".tmp' '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

  // A shell would run the touch and the id and strip the quotes. Passed on as a plain argument,
  // the text arrives unchanged and no file named pwned appears.
  const std::string url = "https://example.org/$(touch " + (dir / "pwned").string() + ");echo `id` 'q' \"x\"";
  Device::SetDesktopOpener(true);
  Device::OpenURL(url);
  // The opener runs as a process of its own, so its output is waited for, up to 500 times 10 ms or
  // 5 seconds.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(10ms);
  // PATH is put back before the first assertion, since a failed ASSERT leaves the test at once.
  setenv("PATH", savedPath.c_str(), 1);

  ASSERT_TRUE(fs::exists(out));
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

}  // namespace
