#include "app/LineInput.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool LineInput::Next(std::string& line, int timeoutMs) {
  for (;;) {
    const size_t newline = buffer_.find('\n', scanned_);
    if (dropping_) {
      // The rest of an over-long line that was handed out already.
      dropping_ = newline == std::string::npos;
      buffer_.erase(0, dropping_ ? buffer_.size() : newline + 1);
      scanned_ = 0;
      if (!dropping_) continue;  // what follows its newline may hold lines
    } else if (newline != std::string::npos && newline <= maxLine_) {
      line.assign(buffer_, 0, newline);
      buffer_.erase(0, newline + 1);
      scanned_ = 0;
      return true;
    } else if (newline != std::string::npos || buffer_.size() > maxLine_) {
      // Too long: out with its first maxLine_ + 1 bytes; the rest is dropped.
      line.assign(buffer_, 0, maxLine_ + 1);
      buffer_.erase(0, maxLine_ + 1);
      scanned_ = 0;
      dropping_ = true;
      return true;
    } else {
      scanned_ = buffer_.size();
    }
    if (eof_) {
      if (dropping_ || buffer_.empty()) return false;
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
