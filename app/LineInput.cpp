/*
 * Cuts the bytes of a file descriptor into lines, keeping what follows a newline for the next
 * call. False means either a timeout, with a partial line kept, or the end of input.
 */
#include "app/LineInput.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool LineInput::Next(std::string& line, int timeoutMs) {
  for (;;) {
    const size_t newline = buffer_.find('\n', scanned_);
    if (newline != std::string::npos) {
      line.assign(buffer_, 0, newline);
      buffer_.erase(0, newline + 1);
      scanned_ = 0;
      return true;
    }
    // Marks these bytes as searched, so a long line arriving in pieces isn't scanned again.
    scanned_ = buffer_.size();
    if (eof_) {
      if (buffer_.empty()) return false;
      // A last line without a newline still counts.
      line = std::move(buffer_);
      buffer_.clear();
      scanned_ = 0;
      return true;
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    char chunk[16384];
    const ssize_t n = ready < 0 ? -1 : read(fd_, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) eof_ = true;  // closed, or unreadable: either way no more commands
    else buffer_.append(chunk, static_cast<size_t>(n));
  }
}
