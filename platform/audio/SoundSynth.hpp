#pragma once
// Renders a SoundRecipe into mono 16-bit samples.
//
// Every event of every layer is played by each part of its instrument and
// mixed; the mix then loses its DC offset and is scaled so its loudest
// sample reaches the recipe's peak. A loop is rendered into a ring of its
// own length, so notes ringing past the end continue at its start and the
// seam is as smooth as the sound itself; frequencies of tone layers snap to
// whole cycles over the loop, so a drone meets itself in phase.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundRecipe.hpp"

namespace bw {

class SoundSynth {
 public:
  // Samples per second used by the bank unless it names another.
  static constexpr int kDefaultSampleRate = 22050;

  // How many samples Render makes, known without rendering.
  static size_t SampleCount(const SoundRecipe& recipe, int sampleRate);
  // The mix before conversion, -1..1.
  static std::vector<float> RenderFloat(const SoundRecipe& recipe, int sampleRate);
  static std::vector<int16_t> Render(const SoundRecipe& recipe, int sampleRate);
  static ClipPtr RenderClip(const std::string& name, const SoundRecipe& recipe, int sampleRate);

 private:
  static void RenderPart(std::vector<float>& mix, const SynthPart& part, const SynthEvent& event, float layerGain,
                         bool snap, bool loop, int sampleRate, uint32_t seed);
};

}  // namespace bw
