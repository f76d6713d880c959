// WAV files: what the bank tool writes reads back the same, and a file whose
// writer never finished (sizes left at 0) is read to its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/WavFile.hpp"

using namespace bw;

TEST(WavFile, ClipRoundTripsAndUnfinishedFilesReadToTheirEnd) {
  auto path = std::filesystem::temp_directory_path() / ("bw-wav-" + std::to_string(getpid()) + ".wav");
  std::vector<int16_t> pcm = {0, 1000, -1000, 32767, -32768, 5};
  ASSERT_TRUE(WavFile::Write(path.string(), AudioClip("t", 11025, pcm)));

  auto wav = WavFile::Read(path.string());
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->sampleRate, 11025);
  EXPECT_EQ(wav->channels, 1);
  ASSERT_EQ(wav->samples.size(), pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) EXPECT_FLOAT_EQ(wav->samples[i], pcm[i] / 32768.f);

  // Zero the data size, as a writer killed before closing leaves it.
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(40);
    const char zero[4] = {0, 0, 0, 0};
    f.write(zero, 4);
  }
  wav = WavFile::Read(path.string());
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples.size(), pcm.size());

  std::ofstream(path, std::ios::trunc) << "RIFF????WAVEjunk";
  EXPECT_FALSE(WavFile::Read(path.string()));
  std::filesystem::remove(path);
}
