/*
 * Keeps the process-wide record of what the game knows and asks of the device, in one
 * mutex-guarded state that the static methods read and write by copy. The application identifier
 * is the exception and comes from the settings store. An address to open is checked first, then
 * recorded under the lock, and once the lock is released it is logged, passed to the desktop
 * opener if that is on, and then to the listener. Sleep and quit requests are only stored here,
 * for other code to read and act on.
 */
#include "platform/device/Device.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/device/Log.hpp"
#include "platform/device/Setting.hpp"

// POSIX leaves this declaration to the program; it is passed on so that the opener runs with this
// process's environment.
extern char** environ;

namespace bw {

namespace {

// The mutex guards every other field, so accessors return copies and no reference to a field
// leaves the lock.
struct DeviceState {
  std::mutex mutex;
  // Empty until first asked for or set; the machine's description is then kept until Reset.
  std::optional<std::string> operatingSystem;
  std::string appVersion = "0.1.0";
  int screenWidth = 1280;
  int screenHeight = 720;
  bool neverSleep = false;
  bool desktopOpener = false;
  bool quitRequested = false;
  // Grows by one per accepted address, repeats included, until ClearOpenedUrls or Reset.
  std::vector<std::string> openedUrls;
  std::function<void(const std::string&)> openListener;
};

DeviceState& State() {
  // Never destroyed: static destructors elsewhere may still call in at exit.
  static auto* state = new DeviceState;
  return *state;
}

std::string DescribeMachine() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  // Keep "major.minor" of the kernel release; the rest is distribution noise.
  std::string release = u.release;
  // The cut falls at the second dot or at the first character that is neither digit nor dot:
  // "6.1.0-18-amd64" and "6.1-rc2" both give "6.1". A release with neither is kept whole.
  size_t dots = 0, cut = release.size();
  for (size_t i = 0; i < release.size(); ++i) {
    const char c = release[i];
    if (c == '.' && ++dots == 2) { cut = i; break; }
    if (c != '.' && !std::isdigit(static_cast<unsigned char>(c))) { cut = i; break; }
  }
  return std::string(u.sysname) + " " + release.substr(0, cut) + " " + u.machine;
}

// Runs `xdg-open url` with an argv array. Its stdin and stdout go to
// /dev/null: stdout is the automation driver's answer channel.
void SpawnOpener(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // posix_spawnp takes pointers to non-const char, so the arguments are local mutable copies that
  // outlive the call.
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // The p variant searches PATH for the program. The call returns an error number, 0 on success,
  // and does not report through errno.
  const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Warning("Device: could not start xdg-open for " + url);
    return;
  }
  // Reap the child off-thread so it never lingers as a zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

std::string Device::OperatingSystem() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.operatingSystem) s.operatingSystem = DescribeMachine();
  return *s.operatingSystem;
}

void Device::SetOperatingSystem(const std::string& text) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.operatingSystem = text;
}

std::string Device::AppVersion() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.appVersion;
}

void Device::SetAppVersion(const std::string& version) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.appVersion = version;
}

namespace {
const Setting<std::string> appIdentifier("platform/device", {.name = "appIdentifier",
                                                             .value = "com.brindlewisp.stunt",
                                                             .about = "the application identifier"});
}  // namespace

std::string Device::AppIdentifier() { return appIdentifier.Get(); }

int Device::ScreenWidth() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.screenWidth;
}

int Device::ScreenHeight() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.screenHeight;
}

void Device::SetScreenSize(int width, int height) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.screenWidth = width;
  s.screenHeight = height;
}

void Device::SetNeverSleep(bool on) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.neverSleep = on;
}

bool Device::NeverSleep() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.neverSleep;
}

bool Device::IsOpenableUrl(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool known = scheme == "http" || scheme == "https" || scheme == "market" || scheme == "mailto";
  if (!known || url.size() == colon + 1) return false;
  // Control characters (newlines included) have no place in an address and
  // could smuggle a second line to whatever handles it.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

void Device::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    // Only the printable part goes into the log, so the line stays one line.
    std::string shown;
    for (unsigned char c : url.substr(0, 200)) shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    Log::Warning("Device: refused to open \"" + shown + "\" (only http, https, market and mailto addresses)");
    return;
  }
  bool spawn;
  std::function<void(const std::string&)> listener;
  {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.openedUrls.push_back(url);
    spawn = s.desktopOpener;
    listener = s.openListener;
  }
  Log::Info("Device: open " + url);
  if (spawn) SpawnOpener(url);
  if (listener) listener(url);
}

std::vector<std::string> Device::OpenedUrls() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.openedUrls;
}

void Device::ClearOpenedUrls() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.openedUrls.clear();
}

void Device::SetDesktopOpener(bool on) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.desktopOpener = on;
}

bool Device::DesktopOpener() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.desktopOpener;
}

void Device::SetOpenListener(std::function<void(const std::string&)> listener) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.openListener = std::move(listener);
}

// Only raises a flag, which stays up until Reset.
void Device::RequestQuit() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.quitRequested = true;
}

bool Device::QuitRequested() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.quitRequested;
}

// Repeats the initial values of DeviceState, so a changed default has to change in both places.
// The appIdentifier setting lives outside that state and is left as it is.
void Device::Reset() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.operatingSystem.reset();
  s.appVersion = "0.1.0";
  s.screenWidth = 1280;
  s.screenHeight = 720;
  s.neverSleep = false;
  s.desktopOpener = false;
  s.quitRequested = false;
  s.openedUrls.clear();
  s.openListener = nullptr;
}

}  // namespace bw
