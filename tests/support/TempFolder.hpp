#pragma once
// A folder of a test's own under /tmp, removed with all it holds when the
// test ends, and a way to put a file in it.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Removes `dir` when the test program ends (not when a forked child of it
// does): folders a test hands to the game by path, which outlive the test's
// scope, do not pile up in /tmp run after run.
inline void RemoveAtExit(const std::filesystem::path& dir) {
  static struct Made {
    pid_t owner = ::getpid();
    std::vector<std::filesystem::path> dirs;
    ~Made() {
      if (::getpid() != owner) return;
      std::error_code ec;
      for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
    }
  } made;
  made.dirs.push_back(dir);
}

struct TempFolder {
  std::filesystem::path dir;

  explicit TempFolder(const std::string& tag) {
    std::string pattern = "/tmp/bw-" + tag + "-XXXXXX";
    if (mkdtemp(pattern.data())) dir = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes `text` to `name` in the folder; returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
};
