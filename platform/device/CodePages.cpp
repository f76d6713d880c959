/*
 * Drops a library's unmodified code pages from this process and decides when that is worth doing.
 * DropCleanCodePages first collects the mappings from /proc/self/smaps, then calls madvise on
 * those that qualify. IdleCodeReleaser is driven by Tick: Due compares resident sizes from check
 * to check, and after a drop Dropped records the new baseline. Outside Linux the size reads as 0
 * and nothing is dropped.
 */
#include "platform/device/CodePages.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace bw {

#if defined(__linux__)

namespace {

struct Mapping {
  uintptr_t start = 0, end = 0;
  bool candidate = false;  // r-xp and the wanted library
  size_t anonymous = 0, swap = 0, rss = 0;
};

bool Traced() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
  return true;  // unknown: assume the worst
}

// Returns bytes, in spite of the name: "Rss:   4 kB" gives 4096. strtoull skips the padding and
// stops at the unit.
size_t KiloBytes(const std::string& line) {
  return std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10) * 1024;
}

}  // namespace

CodePageDrop DropCleanCodePages(std::string_view library) {
  CodePageDrop out;
  // An empty name would be found in every file name and so match every library.
  if (library.empty() || Traced()) return out;
  std::ifstream smaps("/proc/self/smaps");
  std::vector<Mapping> maps;
  std::string line;
  while (std::getline(smaps, line)) {
    // A mapping's header: "start-end perms offset dev inode   path".
    unsigned long long start = 0, end = 0;
    char perms[8] = {};
    int pathAt = 0;
    // A header's first colon, in the device number, comes after its first space; in a detail line
    // such as "Rss:  4 kB" it comes before. sscanf does not count %n, so 3 means start, end and
    // perms were read.
    if (std::sscanf(line.c_str(), "%llx-%llx %7s %*s %*s %*s %n", &start, &end, perms, &pathAt) >= 3 &&
        line.find(':') > line.find(' ')) {
      Mapping m;
      m.start = start;
      m.end = end;
      std::string path = pathAt > 0 ? line.substr(static_cast<size_t>(pathAt)) : "";
      std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
      // Only the file name is searched, so a directory of that name does not match, and the
      // leading slash rules out entries such as [vdso].
      m.candidate = std::strcmp(perms, "r-xp") == 0 && path.size() > 0 && path[0] == '/' &&
                    name.find(library) != std::string::npos;
      maps.push_back(m);
    } else if (!maps.empty()) {
      if (line.rfind("Anonymous:", 0) == 0) maps.back().anonymous = KiloBytes(line);
      else if (line.rfind("Swap:", 0) == 0) maps.back().swap = KiloBytes(line);
      else if (line.rfind("Rss:", 0) == 0) maps.back().rss = KiloBytes(line);
    }
  }
  for (const Mapping& m : maps) {
    if (!m.candidate) continue;
    if (m.anonymous || m.swap) {
      ++out.skipped;
      continue;
    }
    if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0) {
      ++out.mappings;
      out.residentBytes += m.rss;
    }
  }
  return out;
}

size_t ResidentFileBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long size = 0, resident = 0, shared = 0;
  int n = std::fscanf(f, "%llu %llu %llu", &size, &resident, &shared);
  std::fclose(f);
  return n == 3 ? static_cast<size_t>(shared) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

#else

CodePageDrop DropCleanCodePages(std::string_view) { return {}; }
size_t ResidentFileBytes() { return 0; }

#endif

IdleCodeReleaser::IdleCodeReleaser(std::vector<std::string> libraries, Clock::duration interval, size_t growth)
    : libraries_(std::move(libraries)), interval_(interval), growth_(growth) {
  std::erase(libraries_, std::string());
}

bool IdleCodeReleaser::Tick(Clock::time_point now) {
  // Tested here as well as in Due, so that frames between checks do not read /proc.
  if (libraries_.empty() || (started_ && now < nextCheck_)) return false;
  if (!Due(now, ResidentFileBytes())) return false;
  for (const std::string& library : libraries_) DropCleanCodePages(library);
  Dropped(ResidentFileBytes());
  return true;
}

bool IdleCodeReleaser::Due(Clock::time_point now, size_t resident) {
  if (libraries_.empty() || (started_ && now < nextCheck_)) return false;
  nextCheck_ = now + interval_;
  if (!started_) {
    // The first frames compile most shaders; counting from nothing makes
    // the first settle after them a drop.
    started_ = true;
    previous_ = resident;
    return false;
  }
  // Growth of up to a sixteenth counts as standing still: 256 KiB for 4 MiB. With base_ at 50 MiB
  // and that growth, two readings of 60 MiB in a row are due, two of 52 MiB are not.
  bool settled = resident <= previous_ + growth_ / 16;
  previous_ = resident;
  return settled && resident >= base_ + growth_;
}

// Moves both marks, so growth is counted from the size after the drop and the next check does not
// compare with the size before it.
void IdleCodeReleaser::Dropped(size_t residentAfter) {
  ++drops_;
  base_ = previous_ = residentAfter;
}

}  // namespace bw
