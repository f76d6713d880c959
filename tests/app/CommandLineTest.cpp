// Flags of the binary that take numbers: a value that is not a finite number
// in range is refused with one line and exit code 2 before anything starts
// (`--after nan` once made a screenshot run that never ended).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/DriverProcess.hpp"

namespace {

struct Exit {
  int code;
  std::string err;
};

Exit Brindlewisp(const std::string& args, const std::string& dir) {
  const std::string err = dir + "/stderr.txt";
  const int status = std::system((std::string(BW_TEST_BINARY) + " " + args + " </dev/null >/dev/null 2>" + err).c_str());
  std::stringstream text;
  text << std::ifstream(err).rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

}  // namespace

TEST(CommandLine, AScreenshotWaitThatIsNotAFiniteNumberOfSecondsInRangeIsRefused) {
  const std::string dir = MakeTempDir("flags");
  for (const char* after : {"nan", "inf", "-inf", "1e40", "86401", "-1", "2s", ""}) {
    SCOPED_TRACE(after);
    const Exit r = Brindlewisp("--headless --data-dir " + dir + " --screenshot " + dir + "/x.png --after '" + after + "'", dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("brindlewisp: --after takes a number of seconds from 0 to 86400\n", 0), 0u) << r.err;
  }
}
