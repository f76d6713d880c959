#pragma once
// Handing a library's machine code back to the page cache while it is idle.
//
// Mesa's software renderer compiles shaders with libLLVM, ~100 MB of code of
// which a compile touches about 45 MB; those pages then stay in the process's
// resident set though only the next compile needs them. The pages are the
// library file's own (mapped private, never written), so dropping them from
// this process with madvise(MADV_DONTNEED) loses nothing: the next use maps
// the same file pages again from the page cache (a minor fault each).
//
// That only holds for pages never written. A private mapping's written page
// is the process's own copy (a debugger's breakpoint, a text relocation), and
// dropping it would bring back the file's bytes. So only mappings that are
// executable, not writable, and hold no private copy at all ("Anonymous" and
// "Swap" both 0 in /proc/self/smaps) are dropped, and nothing while a tracer
// is attached (it could write between the check and the drop). Linux only;
// elsewhere these do nothing.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

struct CodePageDrop {
  int mappings = 0;      // mappings dropped
  int skipped = 0;       // matching mappings left alone (written pages)
  size_t residentBytes = 0;  // what they had resident before
};

// Drops the clean executable mappings of every loaded library whose file
// name contains `library` (e.g. "libLLVM").
CodePageDrop DropCleanCodePages(std::string_view library);

// Resident file-backed and shared memory of this process, in bytes (cheap:
// one read of /proc/self/statm). 0 where unknown.
size_t ResidentFileBytes();

// When to drop: some time after the compiler last grew the resident set.
// Fed once per frame, it checks the resident file-backed memory every
// `interval`; once it has grown by `growth` since the last drop and then
// held still for one interval (compiling has settled), it drops every
// library of `libraries` (names as DropCleanCodePages takes them).
class IdleCodeReleaser {
 public:
  using Clock = std::chrono::steady_clock;
  IdleCodeReleaser(std::vector<std::string> libraries, Clock::duration interval = std::chrono::seconds(1),
                   size_t growth = 4u << 20);
  // Checks when due and drops when the pages have settled; true when it did.
  bool Tick(Clock::time_point now);
  // The decision alone, with the resident size given: true when a drop is
  // due now. Tick calls it, then Dropped with the size after the drop.
  bool Due(Clock::time_point now, size_t residentFileBytes);
  void Dropped(size_t residentFileBytesAfter);
  const std::vector<std::string>& libraries() const { return libraries_; }
  int drops() const { return drops_; }

 private:
  std::vector<std::string> libraries_;
  Clock::duration interval_;
  size_t growth_;
  Clock::time_point nextCheck_{};
  size_t base_ = 0;      // resident after the last drop (or at the first check)
  size_t previous_ = 0;  // at the previous check
  bool started_ = false;
  int drops_ = 0;
};

}  // namespace bw
