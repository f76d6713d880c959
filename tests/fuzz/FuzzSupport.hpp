#pragma once
// What the fuzz targets share: a private scratch folder for readers that
// take a file, and a quiet log (every input would otherwise print its error).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/Log.hpp"

namespace bw::fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// One folder per process, removed when it ends.
class Scratch {
 public:
  static const std::string& Dir() {
    static Scratch s;
    return s.dir_;
  }
  static std::string Write(const std::string& name, const std::string& text) {
    std::string path = Dir() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }

 private:
  Scratch() {
    char pattern[] = "/tmp/bw-fuzz-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
    else std::abort();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

inline void Quiet() {
  static const bool once = (Log::SetEcho(false), true);
  (void)once;
}

}  // namespace bw::fuzz
