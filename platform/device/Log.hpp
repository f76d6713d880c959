#pragma once
// The debug log. Every line goes to a capture that tests and the automation
// driver read back by index, and (unless echo is off) to stderr. Thread-safe:
// off-thread completions write here too.
#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  int index = 0;  // 0 for the first line after start or Clear(), then +1 per line
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // Captured lines whose index is >= `index`, oldest first. Only the last
  // kCapacity lines are kept; older ones are gone but indexes keep counting.
  static std::vector<LogLine> Since(int index);
  // The index the next line will get (lines written since start or Clear()),
  // so `int mark = Log::Count(); ...; Log::Since(mark)` reads what came after.
  static int Count();
  // Drops the capture and restarts indexes at 0.
  static void Clear();

  // Echo to stderr; on by default.
  static void SetEcho(bool on);
  static bool Echo();

  static const char* LevelName(LogLevel level);

  static constexpr size_t kCapacity = 10000;

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace bw
