#pragma once
// Driver commands, one per line, from a file descriptor (standard input).
// Read without a thread of its own: the window loop asks between frames and
// the headless driver waits, so nothing outlives the loop that reads.
#include <string>

class LineInput {
 public:
  // A line longer than `maxLine` bytes is handed out as soon as it has
  // `maxLine` + 1 of them (so the reader can refuse it by its length) and the
  // rest of it, up to its newline, is dropped as it comes: a line with no end
  // costs no more memory than that.
  explicit LineInput(int fd = 0, size_t maxLine = static_cast<size_t>(-1) / 2) : fd_(fd), maxLine_(maxLine) {}
  // The next whole line (without its newline), waiting at most `timeoutMs`
  // milliseconds (-1: until a line comes or the input ends). False when no
  // line came in time or the input has ended; a last line without a newline
  // counts as a line.
  bool Next(std::string& line, int timeoutMs);
  // The input was closed and every line of it taken.
  bool ended() const { return eof_ && buffer_.empty(); }

 private:
  int fd_;
  size_t maxLine_;
  bool dropping_ = false;  // inside an over-long line already handed out
  std::string buffer_;
  size_t scanned_ = 0;  // bytes of buffer_ known to hold no newline
  bool eof_ = false;
};
