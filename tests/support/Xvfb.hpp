#pragma once
// An X server for window tests.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

// An X server of our own; it picks a free display itself (-displayfd), so
// test programs running side by side never share or steal one. Only this
// process is stopped.
class Xvfb {
 public:
  // `screen` is WIDTHxHEIGHTxDEPTH: the size a fullscreen window gets.
  explicit Xvfb(const char* screen = "1920x1080x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", nullptr};
    bool spawned = posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
    close(fds[1]);
    if (!spawned) {
      pid_ = -1;
      close(fds[0]);
      return;
    }
    // The number arrives once the server takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char ch;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n') number.push_back(ch);
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
