// bw_soundbank [bank.json] [output folder]
// Renders every row of the bank to "<folder>/<name>.wav" and prints each
// clip's length and peak, with the time the whole bank took.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/SoundBank.hpp"
#include "platform/audio/WavFile.hpp"

int main(int argc, char** argv) {
  std::string bank = argc > 1 ? argv[1] : bw::SoundBank::DefaultPath(BW_ASSET_DIR);
  std::string out = argc > 2 ? argv[2] : "soundbank-wav";
  std::filesystem::create_directories(out);

  auto start = std::chrono::steady_clock::now();
  const auto& rows = bw::SoundBank::Load(bank);
  for (const auto& row : rows) row.clip->Prepare();  // Load renders in the background
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  for (const auto& row : rows) {
    int peak = 0;
    for (int16_t s : row.clip->GetSamples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    std::printf("%-16s %6.2f s  peak %5.1f%%  volume %.2f  pitch %.2f%s\n", row.name.c_str(), row.clip->GetLength(),
                100.0 * peak / 32767.0, row.volume, row.pitch, row.loop ? "  loop" : "");
    if (!bw::WavFile::Write(out + "/" + row.name + ".wav", *row.clip)) return 1;
  }
  std::printf("%zu rows rendered in %.1f ms\n", rows.size(), ms);
  return rows.empty() ? 1 : 0;
}
