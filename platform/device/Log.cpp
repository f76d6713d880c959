#include "platform/device/Log.hpp"

#include <cstdio>
#include <deque>
#include <mutex>

namespace bw {

namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  int next = 0;
  bool echo = true;
};

LogState& State() {
  // Never destroyed: static destructors elsewhere may still call in at exit.
  static auto* state = new LogState;
  return *state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.push_back(LogLine{s.next++, level, std::string(text)});
  while (s.lines.size() > kCapacity) s.lines.pop_front();
  if (s.echo) {
    // One fprintf per line under the lock, so lines from threads never interleave.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
}

std::vector<LogLine> Log::Since(int index) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<LogLine> out;
  if (s.lines.empty()) return out;
  // Indexes in the capture are consecutive, so the first wanted line is found by offset.
  const int first = s.lines.front().index;
  size_t start = index <= first ? 0 : static_cast<size_t>(index - first);
  for (size_t i = start; i < s.lines.size(); ++i) out.push_back(s.lines[i]);
  return out;
}

int Log::Count() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.next;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
  s.next = 0;
}

void Log::SetEcho(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

bool Log::Echo() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.echo;
}

}  // namespace bw
