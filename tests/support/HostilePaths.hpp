#pragma once
// Things that can stand where a reader expects a data file: a FIFO nobody
// writes to (a plain open would wait for ever), a directory, devices that
// never end (/dev/zero, /dev/urandom), a symlink loop and a path longer than
// the system takes. Each case puts its thing at a path it is given (the long
// path instead returns a path of its own), for the readers' test tables.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

struct HostilePath {
  const char* what;
  // Puts the thing at `path` (whose folder exists) and returns the path a
  // reader should be given: `path` itself, except for the long path.
  std::string (*make)(const std::string& path);
  const char* problem;  // what the guarded reader says of it
};

inline std::vector<HostilePath> HostilePaths() {
  return {
      {"a FIFO nobody writes to",
       [](const std::string& p) {
         mkfifo(p.c_str(), 0600);
         return p;
       },
       "is not a regular file"},
      {"a directory",
       [](const std::string& p) {
         std::filesystem::create_directory(p);
         return p;
       },
       "is a directory, not a file"},
      {"/dev/zero",
       [](const std::string& p) {
         std::filesystem::create_symlink("/dev/zero", p);
         return p;
       },
       "is not a regular file"},
      {"/dev/urandom",
       [](const std::string& p) {
         std::filesystem::create_symlink("/dev/urandom", p);
         return p;
       },
       "is not a regular file"},
      {"a symlink loop",
       [](const std::string& p) {
         std::filesystem::create_symlink(p + ".other", p);
         std::filesystem::create_symlink(p, p + ".other");
         return p;
       },
       "Too many levels of symbolic links"},
      {"a 5,000-character path",
       [](const std::string& p) { return p + "/" + std::string(5000, 'x'); },
       "File name too long"},
  };
}
