#include "platform/prefs/DataDirLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace bw {

namespace {

std::mutex gMutex;
int gFd = -1;

// The pid the holder wrote, or "" when it cannot be read.
std::string HolderPid(int fd) {
  char buf[32] = {};
  ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return "";
  std::string pid(buf, static_cast<size_t>(n));
  pid.erase(pid.find_last_not_of(" \n") + 1);
  return pid.find_first_not_of("0123456789") == std::string::npos ? pid : "";
}

}  // namespace

DataDirLock::Result DataDirLock::Acquire(const std::string& dir, std::string& why) {
  std::lock_guard lock(gMutex);
  if (gFd >= 0) return Result::Held;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string file = (std::filesystem::path(dir) / "brindlewisp.lock").string();
  // Close-on-exec: a program this process starts must not keep the folder.
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only disk still locks
  if (fd < 0) {
    why = "cannot make the lock file " + file + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      const std::string pid = HolderPid(fd);
      why = "the data folder " + dir + " is in use by another brindlewisp" + (pid.empty() ? "" : " (pid " + pid + ")") +
            "; one game per data folder";
      close(fd);
      return Result::Busy;
    }
    why = "cannot lock " + file + ": " + std::strerror(err);
    close(fd);
    return Result::Unavailable;
  }
  // For the message a second process shows; a full disk may refuse it, which is harmless.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;
  }
  gFd = fd;
  return Result::Held;
}

}  // namespace bw
