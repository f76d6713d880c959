#pragma once
// The one audio output of the process: an OpenAL device and context, opened
// lazily by the first clip or player that needs it.
//
// The output driver is fixed by the first call into OpenAL, so it is chosen
// before that call: when ALSOFT_DRIVERS and ALSOFT_CONF are both unset, a
// short-lived child process tries the default device; if it cannot open one,
// ALSOFT_DRIVERS is set to "null" so sounds are mixed and thrown away. When
// nothing opens at all, one log line says so and every player is a silent
// no-op: the game never fails to start because audio is missing.
//
// The mix has headroom: every sound plays 6 dB down, so the crash sounds and
// the music under them sum below full scale.
//
// Main thread only, like the rest of the game.
#include <string>

namespace bw {

class AudioDevice {
 public:
  // Opens on the first call; later calls answer at once. True when a device
  // and context are current (real, null or WAV-file output).
  static bool Open();
  static bool IsOpen();
  // True once an open was attempted, whether or not it worked.
  static bool WasTried();
  // The output's name as the driver reports it, "" when closed.
  static std::string GetDeviceName();
  // True when the default device failed and the null output was chosen.
  static bool IsFallback();

  // Closes context and device, so a WAV-file output finishes its file.
  // Clips and players made before keep working and re-create their data on
  // the next open. Rarely needed outside tests and shutdown.
  static void Close();

  // Counts successful opens; handles made under an older generation are gone.
  static unsigned GetGeneration();

  // Gain over every player (0..1, clamped, on top of the fixed mix level),
  // e.g. lowered while a full-screen ad is up. Kept while closed and applied
  // on every open.
  static void SetMasterVolume(float volume);
  static float GetMasterVolume();

 private:
  static bool ProbeDefaultDevice();
};

}  // namespace bw
