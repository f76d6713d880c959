#pragma once
// The device clock: the real UTC time unless a test or the automation driver
// set it. A set clock keeps running from the set point at real speed, so
// "now" is the set point plus the real time elapsed since the set.
// Thread-safe.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  struct DateTime {
    int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
  };

  static TimePoint UtcNow();
  static void SetUtc(TimePoint utc);
  // Moves the clock by `hours` (may be negative or fractional); starts from
  // the real time when the clock was not set.
  static void AdvanceHours(double hours);
  // Back to the real clock, and to the machine's own zone.
  static void Reset();
  static bool IsSet();

  static DateTime UtcDate();
  // UTC plus the machine's zone offset at that moment, or the offset set below.
  static DateTime LocalDate();
  static void SetLocalOffsetMinutes(int minutes);
  static void ClearLocalOffset();

  // The years a TimePoint (nanoseconds since 1970 in 64 bits) can hold whole.
  static constexpr int kFirstYear = 1678, kLastYear = 2261;

  // Exactly "YYYY-MM-DDTHH:MM:SSZ" (fractional seconds are accepted and
  // dropped); nullopt for anything else, out-of-range fields included, and
  // years outside kFirstYear to kLastYear.
  static std::optional<TimePoint> ParseUtc(std::string_view text);
  static std::string FormatUtc(TimePoint utc);

  static DateTime ToDateTime(TimePoint utc, int offsetMinutes = 0);
};

}  // namespace bw
