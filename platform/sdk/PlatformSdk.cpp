/*
 * Holds the data folder and the queue of posted functions that the simulated SDKs share, under one
 * mutex. Open stores the folder first and then lets the SDKs load, since their reads come back
 * here to build paths. Functions queued by Post wait until RunPosted takes the whole queue and
 * runs it. The file helpers all resolve names through PathOf and do nothing when no folder is set.
 */
#include "platform/sdk/PlatformSdk.hpp"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/Clock.hpp"
#include "platform/device/DataFile.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/Clipboard.hpp"
#include "platform/sdk/GameServicesSdk.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/MobileBackendSdk.hpp"
#include "platform/sdk/OutsideApp.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/sdk/Toasts.hpp"

namespace bw {

namespace fs = std::filesystem;

namespace {

struct SdkState {
  std::mutex mutex;
  std::string dataDir;
  std::vector<std::function<void()>> posted;
};

SdkState& State() {
  // Never destroyed: static destructors elsewhere may still call in at exit.
  static auto* state = new SdkState;
  return *state;
}

}  // namespace

void PlatformSdk::Open(const std::string& dataDir) {
  {
    SdkState& s = State();
    std::lock_guard lock(s.mutex);
    // The block ends before the loads below because DataDir takes this same non-recursive mutex,
    // and loading would otherwise deadlock.
    s.dataDir = dataDir;
  }
  if (!dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Only a warning: the SDKs still start, and later writes report their own failures.
    if (ec) Log::Warning("PlatformSdk: cannot create " + dataDir + ": " + ec.message());
  }
  MobileBackendSdk::Load();
  GameServicesSdk::Load();
  LocalNotifications::Load();
  OutsideApp::Install();
}

void PlatformSdk::Close() { MobileBackendSdk::WaitForTasks(); }

std::string PlatformSdk::DataDir() {
  SdkState& s = State();
  std::lock_guard lock(s.mutex);
  return s.dataDir;
}

void PlatformSdk::Post(std::function<void()> fn) {
  SdkState& s = State();
  std::lock_guard lock(s.mutex);
  s.posted.push_back(std::move(fn));
}

void PlatformSdk::RunPosted() {
  // What a completion posts runs in the next round, as a later frame would.
  std::vector<std::function<void()>> now;
  {
    SdkState& s = State();
    std::lock_guard lock(s.mutex);
    now.swap(s.posted);
  }
  // Run without the lock, so a function may itself call Post. If A and B are queued and A posts C,
  // this round runs A and B, and C stays for the next.
  for (auto& fn : now) fn();
}

std::string PlatformSdk::PathOf(const std::string& fileName) {
  const std::string dir = DataDir();
  // An empty result is the sign of memory-only mode, which callers test before touching the disk.
  return dir.empty() ? std::string() : (fs::path(dir) / fileName).string();
}

bool PlatformSdk::WriteFile(const std::string& fileName, const std::string& text) {
  const std::string path = PathOf(fileName);
  if (path.empty()) return false;
  // Kept in the same folder, so the rename stays within one file system and can replace the file
  // in a single step.
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test because a full disk may show only when the buffer is written out.
    // The enclosing block then closes the file before the rename, which Windows requires.
    out.flush();
    if (!out) {
      Log::Warning("PlatformSdk: cannot write " + temp);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    Log::Warning("PlatformSdk: cannot replace " + path + ": " + ec.message());
    return false;
  }
  return true;
}

// `line` must contain no line break of its own, or readers would see two records.
bool PlatformSdk::AppendLine(const std::string& fileName, const std::string& line) {
  const std::string path = PathOf(fileName);
  if (path.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line << '\n';
  out.flush();
  if (!out) {
    Log::Warning("PlatformSdk: cannot append to " + path);
    return false;
  }
  return true;
}

std::optional<std::string> PlatformSdk::ReadFile(const std::string& fileName) {
  const std::string path = PathOf(fileName);
  if (path.empty()) return std::nullopt;
  std::string text, problem;
  if (DataFile::Read(path, kMaxStoreBytes, &text, &problem)) return text;
  // A read fails for a missing file too, so existence is checked to set aside only what is really
  // there.
  if (DataFile::Exists(path)) SetAside(fileName, problem);
  return std::nullopt;
}

bool PlatformSdk::ReadJson(const std::string& fileName, const std::string& what, nlohmann::json* out) {
  auto text = ReadFile(fileName);
  if (!text) return false;
  std::string field, problem;
  if (DataFile::ParseJson(*text, out, &field, &problem)) return true;
  // Builds the reason from both parts, for example "is not a messaging state file (field:
  // problem)".
  SetAside(fileName, what + " (" + field + ": " + problem + ")");
  return false;
}

void PlatformSdk::SetAside(const std::string& fileName, const std::string& why) {
  const std::string path = PathOf(fileName);
  if (path.empty()) return;
  std::string stamp = Clock::FormatUtc(Clock::UtcNow());
  // Colons are not allowed in Windows file names, so a time such as 12:30:05 becomes 12-30-05.
  for (char& c : stamp)
    if (c == ':') c = '-';
  const std::string aside = path + ".corrupt-" + stamp;
  std::error_code ec;
  fs::rename(path, aside, ec);
  Log::Warning("PlatformSdk: " + path + " " + why + "; kept as " + aside + ", starting afresh");
}

void PlatformSdk::ResetAll() {
  MobileBackendSdk::Reset();
  GameServicesSdk::Reset();
  LocalNotifications::Reset();
  ShareSheet::Reset();
  Toasts::Reset();
  Clipboard::Reset();
  OutsideApp::Reset();
  // Locked only after the resets: the backend's reset joins workers whose completions may call
  // Post, which needs this mutex. Clearing the queue last also drops whatever they posted.
  SdkState& s = State();
  std::lock_guard lock(s.mutex);
  s.dataDir.clear();
  s.posted.clear();
}

}  // namespace bw
