#pragma once
// Keeps a second game process off a data folder. Each process holds its own
// copy of the preference store in memory, so two on one folder would
// overwrite each other's progress. The lock is an exclusive flock on
// `brindlewisp.lock` in the folder: the kernel drops it when the process
// ends, however it ends, so a crashed game never blocks the next one.
#include <string>

namespace bw {

class DataDirLock {
 public:
  enum class Result {
    Held,         // this process has the folder
    Busy,         // another process has it; `why` names it
    Unavailable,  // no lock could be made there (the store will say why); run anyway
  };

  // Creates the folder as needed. `why` gets one line for Busy and
  // Unavailable. Held, the folder stays this process's until it ends.
  static Result Acquire(const std::string& dir, std::string& why);
};

}  // namespace bw
