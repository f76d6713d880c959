#pragma once
// A folder of a test's own under /tmp, removed with all it holds when the
// test ends, and a way to put a file in it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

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
