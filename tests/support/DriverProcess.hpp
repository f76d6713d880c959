#pragma once
// Runs the real brindlewisp binary as a child with the driver on its standard
// input and output, for end-to-end tests.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.hpp"

extern char** environ;

class DriverProcess {
 public:
  explicit DriverProcess(std::vector<std::string> args) : DriverProcess(std::move(args), {}) {}
  // `env` entries ("NAME=value") are added to this process's environment for
  // the child, replacing a variable of the same name. A `launcher` (a
  // program and its arguments, found on PATH) runs the game, e.g. inside
  // another mount namespace.
  DriverProcess(std::vector<std::string> args, const std::vector<std::string>& env,
                const std::vector<std::string>& launcher = {}) {
    // A child that died reads as "no answer" rather than killing the test.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) || pipe(out)) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    args.insert(args.begin(), {BW_TEST_BINARY, "--drive"});
    args.insert(args.begin(), launcher.begin(), launcher.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars = env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      std::string name = v.substr(0, v.find('=') + 1);
      bool replaced = false;
      for (const std::string& mine : env) replaced = replaced || mine.compare(0, name.size(), name) == 0;
      if (!replaced) vars.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0)
      throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~DriverProcess() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0) {
      int status = 0;
      for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(20000);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
  }
  // Sends one command and returns its answer.
  nlohmann::json Send(const nlohmann::json& cmd) { return SendLine(cmd.dump()); }
  // Sends one command and does not wait for its answer (a kill follows).
  void Post(const nlohmann::json& cmd) {
    const std::string line = cmd.dump() + "\n";
    fputs(line.c_str(), to_);
    fflush(to_);
  }
  // Sends one line as it is and returns its answer (without `newline`, the
  // text alone: an answer then comes only for a line the game cuts short).
  nlohmann::json SendLine(const std::string& text, bool newline = true) {
    std::string line = newline ? text + "\n" : text;
    fputs(line.c_str(), to_);
    fflush(to_);
    std::string answer;
    int ch;
    while ((ch = fgetc(from_)) != EOF && ch != '\n') answer.push_back(static_cast<char>(ch));
    if (answer.empty()) return {{"ok", false}, {"error", "no answer"}};
    return nlohmann::json::parse(answer);
  }
  // Ends the child as a crash would: no clean-up of its own runs.
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  // The child's process id (its memory can be read under /proc), -1 once it ended.
  pid_t pid() const { return pid_; }
  // Waits for the child to end after a quit; returns its exit status.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

inline std::string MakeTempDir(const char* tag) {
  std::string t = std::string("/tmp/bw-") + tag + "-XXXXXX";
  if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
  RemoveAtExit(t);
  return t;
}
