// More players than the output has voices: the ones the driver refuses a
// source play silently (as with no output at all) and get one the next
// time they play after another player let its source go.
#include <AL/al.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioPlayer.hpp"

using namespace bw;

namespace {

// Runs in the child of EXPECT_EXIT: a message and exit code 1 on the first
// step that goes wrong.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::fflush(stderr);
  _exit(1);
}

bool DriverHasASourceLeft() {
  ALuint id = 0;
  alGetError();
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return false;
  alDeleteSources(1, &id);
  return true;
}

[[noreturn]] void PlayMoreThanTheDriverHolds(const std::string& conf) {
  // Read by the driver when the output first opens, in this child only.
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::vector<int16_t> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(i * 0.06));
  auto clip = std::make_shared<AudioClip>("tone", 22050, tone);

  std::vector<std::unique_ptr<AudioPlayer>> players;
  for (int i = 0; i < 3; ++i) {
    players.push_back(std::make_unique<AudioPlayer>());
    players.back()->SetClip(clip);
    players.back()->SetLoop(true);
    players.back()->Play();
  }
  if (!AudioDevice::IsOpen()) Fail("the null output did not open");
  if (DriverHasASourceLeft()) Fail("the driver was not limited to two sources");
  for (auto& p : players)
    if (!p->IsPlaying()) Fail("a player is not playing");
  if (alGetError() != AL_NO_ERROR) Fail("an error was left pending in the driver");

  // The refused player sounds once a source is free again.
  players[0].reset();
  players[2]->Play();
  if (!players[2]->IsPlaying()) Fail("the third player stopped");
  if (DriverHasASourceLeft()) Fail("the freed source was not taken by the player that had none");
  players[2]->Stop();
  if (players[2]->IsPlaying()) Fail("the third player did not stop");
  _exit(0);
}

}  // namespace

TEST(AudioPlayer, PlayersBeyondTheDriversSourcesPlaySilentlyThenTakeAFreedOne) {
  auto conf = std::filesystem::temp_directory_path() / ("bw-al-" + std::to_string(getpid()) + ".conf");
  std::ofstream(conf) << "[general]\nsources = 2\n";
  EXPECT_EXIT(PlayMoreThanTheDriverHolds(conf.string()), ::testing::ExitedWithCode(0), "");
  std::filesystem::remove(conf);
}
