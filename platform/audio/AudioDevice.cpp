#include "platform/audio/AudioDevice.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/device/Log.hpp"

namespace bw {

namespace {

struct DeviceState {
  bool tried = false;
  bool driverChosen = false;
  bool fallback = false;
  unsigned generation = 0;
  float masterVolume = 1.f;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// How long the probe child may take before it counts as failed; a sound
// server that hangs must not hang the game's start.
constexpr int kProbeTimeoutMs = 3000;

// Headroom of the mix. Each clip peaks near full scale before its row's
// volume, and a crash starts three effects and the failure music at once:
// summed they reach about +5.4 dB over full scale, so everything plays
// 6 dB down (the driver would clip what goes over).
constexpr float kMixGain = 0.5f;

}  // namespace

bool AudioDevice::ProbeDefaultDevice() {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The child's driver messages are noise: the parent logs the outcome.
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    bool ok = false;
    if (device) {
      ALCcontext* context = alcCreateContext(device, nullptr);
      ok = context != nullptr;
    }
    _exit(ok ? 0 : 1);
  }
  // Looked at every millisecond: the first sound (the menu's music) waits
  // for the answer, some 30 ms when there is no device.
  for (int waited = 0; waited < kProbeTimeoutMs; ++waited) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    timespec pause{0, 1'000'000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

bool AudioDevice::Open() {
  DeviceState& s = State();
  if (s.context) return true;
  // A failed attempt is final for the process: the driver cannot change.
  if (s.tried) return false;
  s.tried = true;

  // An explicit driver or configuration is the caller's choice; otherwise
  // the driver is chosen here, once, before OpenAL reads its environment.
  if (!s.driverChosen && !EnvSet("ALSOFT_DRIVERS") && !EnvSet("ALSOFT_CONF")) {
    if (!ProbeDefaultDevice()) {
      setenv("ALSOFT_DRIVERS", "null", 1);
      s.fallback = true;
    }
  }
  s.driverChosen = true;

  s.device = alcOpenDevice(nullptr);
  // No effect sends: the game uses no effects, and each of the driver's
  // 256 voices would keep filter state for two (some 0.7 MB). No output
  // limiter: the mix keeps its own headroom (kMixGain), and the limiter
  // works out a gain for every sample, a third of the mixer's time while
  // only the menu music plays. No cap on sources: this driver makes its 256
  // voices (some 7.6 MB) with every context whatever ALC_MONO_SOURCES or its
  // own sources setting say, so a cap would only refuse players a source.
  ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0, 0, 0};
  if (s.device && alcIsExtensionPresent(s.device, "ALC_SOFT_output_limiter")) {
    attributes[2] = ALC_OUTPUT_LIMITER_SOFT;
    attributes[3] = ALC_FALSE;
  }
  if (s.device) s.context = alcCreateContext(s.device, attributes);
  if (!s.context || alcMakeContextCurrent(s.context) != ALC_TRUE) {
    if (s.context) alcDestroyContext(s.context);
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    Log::Warning("Audio: no output device could be opened; the game runs without sound");
    return false;
  }
  // Sounds are heard as they are, not placed in space.
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, kMixGain * s.masterVolume);
  // Closed at exit, so a WAV-file output finishes its file and the driver
  // finds nothing left open.
  static const bool atExit = std::atexit(&AudioDevice::Close) == 0;
  (void)atExit;
  ++s.generation;
  if (s.fallback)
    Log::Info("Audio: no sound device found; sounds are mixed to the null output");
  else
    Log::Info("Audio: output \"" + GetDeviceName() + "\"");
  return true;
}

bool AudioDevice::IsOpen() { return State().context != nullptr; }

bool AudioDevice::WasTried() { return State().tried; }

bool AudioDevice::IsFallback() { return State().fallback; }

std::string AudioDevice::GetDeviceName() {
  DeviceState& s = State();
  if (!s.device) return "";
  const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

void AudioDevice::Close() {
  DeviceState& s = State();
  if (!s.context) return;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  // Sources and buffers still alive are freed by the driver with the
  // context and device; their owners notice the new generation.
  // Reopening is allowed: the driver chosen first stays valid.
  s.tried = false;
}

unsigned AudioDevice::GetGeneration() { return State().generation; }

void AudioDevice::SetMasterVolume(float volume) {
  DeviceState& s = State();
  s.masterVolume = volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume);
  if (s.context) alListenerf(AL_GAIN, kMixGain * s.masterVolume);
}

float AudioDevice::GetMasterVolume() { return State().masterVolume; }

}  // namespace bw
