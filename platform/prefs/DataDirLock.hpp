#pragma once
// Keeps a second game process off a data folder. Each process holds its own
// copy of the preference store in memory, so two on one folder would
// overwrite each other's progress. The lock is an exclusive flock on
// `brindlewisp.lock` in the folder: the kernel drops it when the process
// ends, however it ends, so a crashed game never blocks the next one.
#include <memory>
#include <string>

namespace bw {

class DataDirLock {
 public:
  enum class Result {
    Held,         // this process has the folder
    Busy,         // another process has it; `why` names it
    Unavailable,  // no lock could be made there (the store will say why); run anyway
  };

  // Creates the folder as needed. `why` gets one line for Busy and Unavailable.
  static Result Acquire(const std::string& dir, std::string& why);
  // Lets go of the folder (for tests; a process keeps it until it ends).
  static void Release();
};

}  // namespace bw
