// The X server of a window test goes when its test program goes, even when
// the program is killed before any destructor runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/Xvfb.hpp"

namespace {

// Gone, or a zombie waiting for whoever adopted it.
bool Ended(pid_t pid) {
  if (kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  return close == std::string::npos || line.size() < close + 3 || line[close + 2] == 'Z';
}

TEST(Xvfb, TheServerEndsWithAKilledTestProgram) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // Stands in for a test program: starts a server, then hangs until killed.
    close(fds[0]);
    Xvfb x;
    pid_t server = x.display().empty() ? -1 : x.pid();
    if (write(fds[1], &server, sizeof server) != sizeof server) _exit(1);
    for (;;) pause();
  }
  close(fds[1]);
  pid_t server = -1;
  const bool told = read(fds[0], &server, sizeof server) == sizeof server;
  close(fds[0]);
  if (!told || server <= 0) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    GTEST_SKIP() << "Xvfb not available";
  }
  ASSERT_FALSE(Ended(server));
  kill(program, SIGKILL);
  ASSERT_EQ(waitpid(program, nullptr, 0), program);
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) {
    ended = Ended(server);
    if (!ended) usleep(20000);
  }
  EXPECT_TRUE(ended) << "Xvfb " << server << " outlived its test program";
  if (!ended) kill(server, SIGKILL);
}

}  // namespace
