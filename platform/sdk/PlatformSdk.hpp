#pragma once
// What the simulated vendor SDKs of this folder share: the folder where they
// keep their records (analytics log, notification queue, game-services
// store, messaging token), the queue of completions that the real SDKs
// deliver on the main thread, and a reset for tests.
//
// Without Open() the SDKs keep everything in memory only, as the preference
// store does without its file.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace bw {

class PlatformSdk {
 public:
  // Keeps the SDKs' records as files under `dataDir` (created as needed) and
  // loads the ones a previous run left. Also lets the window stand in for the
  // apps that opened addresses lead to (OutsideApp).
  static void Open(const std::string& dataDir);
  static std::string DataDir();  // empty: memory only
  // At exit: waits for the SDKs' worker threads (their completions run).
  // What was kept stays; the SDKs may still be used after it.
  static void Close();

  // Runs `fn` on the main thread in the next frame, before the overlay is
  // refreshed (the real SDKs call back on the main thread, never inside the
  // call that started the work). Main thread only.
  static void Post(std::function<void()> fn);
  // Runs what was posted so far (the overlay calls it every frame; tests
  // without an engine call it themselves).
  static void RunPosted();

  // ---- files under the data dir (all false / nullopt without one)
  static std::string PathOf(const std::string& fileName);
  // Replaces the file as a whole: written beside it, then renamed over it,
  // so a crash leaves the old or the new file, never half of one.
  static bool WriteFile(const std::string& fileName, const std::string& text);
  static bool AppendLine(const std::string& fileName, const std::string& line);
  // A store's whole text, through the guarded reader: at most kMaxStoreBytes,
  // a regular file only, never blocking. Nothing there: nullopt, silently.
  // Anything else in its place (a FIFO, a directory, a device, a symlink
  // loop, too large) is set aside as below, and nullopt.
  static constexpr size_t kMaxStoreBytes = 1 << 20;
  static std::optional<std::string> ReadFile(const std::string& fileName);
  // ReadFile, then JSON (nested at most DataFile::kMaxDepth deep). A text
  // that is not JSON is set aside as `what` ("is not a notification queue").
  static bool ReadJson(const std::string& fileName, const std::string& what, nlohmann::json* out);
  // A file that could not be understood is kept beside under a new name
  // (nothing is lost) and the SDK starts afresh; one warning line says so.
  static void SetAside(const std::string& fileName, const std::string& why);

  // Every simulated SDK back to a fresh start, in memory (tests).
  static void ResetAll();
};

}  // namespace bw
