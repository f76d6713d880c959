#pragma once
// An X server for window tests.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// An X server of our own; it picks a free display itself (-displayfd), so
// test programs running side by side never share or steal one. Only this
// process is stopped: by the destructor, or by the kernel when the test
// program dies without running it (an abort, a crash, a kill), so no server
// outlives its test and keeps ctest waiting on its output.
class Xvfb {
 public:
  // `screen` is WIDTHxHEIGHTxDEPTH: the size a fullscreen window gets.
  explicit Xvfb(const char* screen = "1920x1080x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls.
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", nullptr};
    const pid_t parent = getpid();
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_ = fork();
    if (pid_ == 0) {
      // The death signal follows the thread that forked; tests set servers
      // up on the main thread, which lives as long as the program.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);  // the test died before the line above
      if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
      }
      execvp(argv[0], const_cast<char**>(argv));
      _exit(127);
    }
    if (devnull >= 0) close(devnull);
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    // The number arrives once the server takes connections; nothing comes
    // when Xvfb is not installed.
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
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
