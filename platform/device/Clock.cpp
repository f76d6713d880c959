/*
 * Tells the time, either real UTC or a set time that keeps running, and converts instants to and
 * from calendar fields and ISO text. The clock and offset methods share one ClockState behind its
 * mutex, and NowLocked turns that state into the current instant. UtcDate passes the instant
 * straight to ToDateTime, while LocalDate adds a zone offset on the way. ParseUtc, FormatUtc and
 * ToDateTime touch no shared state.
 */
#include "platform/device/Clock.hpp"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace bw {

namespace {

using namespace std::chrono;

// setPoint and setAt count only while set is true, offsetMinutes only while hasOffset is true.
struct ClockState {
  std::mutex mutex;
  bool set = false;
  Clock::TimePoint setPoint{};
  steady_clock::time_point setAt{};  // steady, so a change of the machine's clock does not jump us
  bool hasOffset = false;
  int offsetMinutes = 0;
};

ClockState& State() {
  // Never destroyed: static destructors elsewhere may still call in at exit.
  static auto* state = new ClockState;
  return *state;
}

// The caller must hold the mutex. It is not recursive, so methods that already hold it call this
// and not UtcNow. A clock set to 12:00:00 and read 90 real seconds later gives 12:01:30.
Clock::TimePoint NowLocked(const ClockState& s) {
  if (!s.set) return system_clock::now();
  return s.setPoint + duration_cast<system_clock::duration>(steady_clock::now() - s.setAt);
}

// Asks for the offset in force at that instant, so daylight saving follows the set clock and not
// today's date. tm_gmtoff is in seconds east of UTC: 3600 gives 60.
int MachineOffsetMinutes(Clock::TimePoint at) {
  std::time_t t = system_clock::to_time_t(at);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

Clock::TimePoint Clock::UtcNow() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return NowLocked(s);
}

void Clock::SetUtc(TimePoint utc) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.set = true;
  s.setPoint = utc;
  s.setAt = steady_clock::now();
}

void Clock::AdvanceHours(double hours) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  // Read before the state is overwritten: 0.5 on a clock showing 10:00 has to store 10:30 as the
  // new set point.
  const TimePoint now = NowLocked(s);
  s.set = true;
  s.setPoint = now + duration_cast<system_clock::duration>(duration<double, std::ratio<3600>>(hours));
  s.setAt = steady_clock::now();
}

void Clock::Reset() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.set = false;
  s.hasOffset = false;
}

bool Clock::IsSet() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.set;
}

void Clock::SetLocalOffsetMinutes(int minutes) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.hasOffset = true;
  s.offsetMinutes = minutes;
}

void Clock::ClearLocalOffset() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.hasOffset = false;
}

Clock::DateTime Clock::UtcDate() { return ToDateTime(UtcNow()); }

Clock::DateTime Clock::LocalDate() {
  TimePoint now;
  int offset;
  {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    now = NowLocked(s);
    offset = s.hasOffset ? s.offsetMinutes : MachineOffsetMinutes(now);
  }
  return ToDateTime(now, offset);
}

Clock::DateTime Clock::ToDateTime(TimePoint utc, int offsetMinutes) {
  // floor rounds towards the past, where a cast would round towards 1970: half a second before the
  // epoch becomes 23:59:59 on 1969-12-31. The offset goes in before the day is split off, so 23:30
  // at +60 minutes lands on 00:30 of the next day.
  const auto shifted = floor<seconds>(utc) + minutes(offsetMinutes);
  const auto day = floor<days>(shifted);
  const year_month_day ymd{day};
  const hh_mm_ss hms{shifted - day};
  DateTime d;
  d.year = static_cast<int>(ymd.year());
  d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  d.hour = static_cast<int>(hms.hours().count());
  d.minute = static_cast<int>(hms.minutes().count());
  d.second = static_cast<int>(hms.seconds().count());
  return d;
}

std::optional<Clock::TimePoint> Clock::ParseUtc(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS[.fff]Z
  int y, mo, d, h, mi, se;
  // 20 is the length without a fraction, so the fixed positions up to index 19 exist.
  if (text.size() < 20) return std::nullopt;
  if (!ReadDigits(text, 0, 4, y) || text[4] != '-' || !ReadDigits(text, 5, 2, mo) || text[7] != '-' ||
      !ReadDigits(text, 8, 2, d) || text[10] != 'T' || !ReadDigits(text, 11, 2, h) || text[13] != ':' ||
      !ReadDigits(text, 14, 2, mi) || text[16] != ':' || !ReadDigits(text, 17, 2, se)) {
    return std::nullopt;
  }
  size_t pos = 19;
  if (text[pos] == '.') {
    ++pos;
    const size_t digitsStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == digitsStart) return std::nullopt;
  }
  if (pos + 1 != text.size() || text[pos] != 'Z') return std::nullopt;
  if (h > 23 || mi > 59 || se > 59) return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() refuses days such as February 30. The year is checked before the sum below, which could
  // overflow 64-bit nanoseconds outside that range.
  if (!ymd.ok() || y < kFirstYear || y > kLastYear) return std::nullopt;
  return sys_days{ymd} + hours{h} + minutes{mi} + seconds{se};
}

std::string Clock::FormatUtc(TimePoint utc) {
  const DateTime d = ToDateTime(utc);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  return buf;
}

}  // namespace bw
