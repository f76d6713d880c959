/*
 * Turns a recipe into samples by adding voices into one float buffer. RenderFloat walks layers,
 * events and parts in order, and for each combination derives a new seed and has RenderPart add
 * that voice to the mix. RenderPart works block by block through pitch, oscillator, filters,
 * tremolo and envelope, carrying phases and filter memory from one block to the next. Offset
 * removal and peak scaling wait until the last voice is in, so gains only matter relative to one
 * another. Render converts the result to 16 bits and RenderClip wraps it in a clip.
 */
#include "platform/audio/SoundSynth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace bw {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kSineSize = 4096;

// Built on first use and then shared. The extra last entry closes the cycle, so Sine can read
// table[i + 1] even when i is 4095.
const std::array<float, kSineSize + 1>& SineTable() {
  static const std::array<float, kSineSize + 1> table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / kSineSize);
    return t;
  }();
  return table;
}

// sin(2 pi phase) for phase in [0, 1).
inline float Sine(const std::array<float, kSineSize + 1>& table, float phase) {
  // Linear interpolation: phase 0.3 gives x = 1228.8, so the result lies 80% of the way from entry
  // 1228 to entry 1229.
  float x = phase * kSineSize;
  int i = static_cast<int>(x);
  float frac = x - static_cast<float>(i);
  return table[i] + (table[i + 1] - table[i]) * frac;
}

// Smooths the jump of a saw or square edge so high notes do not alias.
inline float PolyBlep(float t, float dt) {
  // Nonzero only within one step of the wrap. With t = 0.02 and dt = 0.1 this branch gives 0.2 +
  // 0.2 - 0.04 - 1 = -0.64; the saw subtracts it, lifting -0.96 to -0.32.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

inline float Wrap(float phase) { return phase >= 1.f ? phase - std::floor(phase) : phase; }

// A frequency with a whole number of cycles over `period` seconds.
float Snap(float hz, float period) {
  // A rate of zero passes through, so an absent vibrato stays off; a positive one gets at least
  // one cycle. 110.3 Hz over 2 s is 220.6 cycles, rounded to 221, which gives 110.5 Hz.
  if (hz <= 0 || period <= 0) return hz;
  return std::max(1.f, std::round(hz * period)) / period;
}

// The share of the gap to its input that a filter closes per sample, about 0.248 for 1000 Hz at a
// rate of 22050.
float OnePoleCoefficient(float hz, int sampleRate) {
  return 1.f - std::exp(-kTwoPi * std::min(hz, 0.49f * sampleRate) / static_cast<float>(sampleRate));
}

// Samples worked on at a time: each stage of a part runs as its own tight loop.
constexpr int kBlock = 256;

// Fills `out` with one oscillator, advancing `phase` by `steps` (cycles per sample).
void FillOscillator(SynthWave wave, float* out, const float* steps, int len, float& phaseInOut, float duty,
                    uint32_t& noiseInOut) {
  const auto& table = SineTable();
  // Locals, so the loops keep them in registers instead of re-reading memory.
  float phase = phaseInOut;
  uint32_t noise = noiseInOut;
  switch (wave) {
    case SynthWave::Sine:
      for (int i = 0; i < len; ++i) {
        out[i] = Sine(table, phase);
        phase = Wrap(phase + steps[i]);
      }
      break;
    case SynthWave::Saw:
      for (int i = 0; i < len; ++i) {
        out[i] = 2.f * phase - 1.f - PolyBlep(phase, steps[i]);
        phase = Wrap(phase + steps[i]);
      }
      break;
    case SynthWave::Square:
      for (int i = 0; i < len; ++i) {
        float v = phase < duty ? 1.f : -1.f;
        // The second correction belongs to the falling edge: its shifted phase wraps to 0 exactly
        // where phase reaches duty. Its sign is opposite because the wave drops there.
        out[i] = v + PolyBlep(phase, steps[i]) - PolyBlep(Wrap(phase + 1.f - duty), steps[i]);
        phase = Wrap(phase + steps[i]);
      }
      break;
    case SynthWave::Triangle:
      for (int i = 0; i < len; ++i) {
        out[i] = 1.f - 4.f * std::fabs(phase - 0.5f);
        phase = Wrap(phase + steps[i]);
      }
      break;
    case SynthWave::Noise:
      for (int i = 0; i < len; ++i) {
        // A xorshift generator, which would stay at 0 forever if it started there. It ignores the
        // steps, so pitch has no effect on noise.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        out[i] = static_cast<float>(noise) * (2.f / 4294967296.f) - 1.f;
      }
      break;
  }
  phaseInOut = phase;
  noiseInOut = noise;
}

}  // namespace

void SoundSynth::RenderPart(std::vector<float>& mix, const SynthPart& part, const SynthEvent& event, float layerGain,
                            bool snap, bool loop, int sampleRate, uint32_t seed) {
  const auto& table = SineTable();
  const float sr = static_cast<float>(sampleRate);
  const int total = static_cast<int>(mix.size());
  const float period = static_cast<float>(total) / sr;

  // A fixed frequency overrides both the note and the ratio. Noise may go on without any
  // frequency.
  float freq = part.freq > 0 ? part.freq : event.freq * part.ratio;
  if (freq <= 0 && part.wave != SynthWave::Noise) return;
  float tremolo = part.tremolo, vibrato = part.vibrato;
  if (snap) {
    freq = Snap(freq, period);
    tremolo = Snap(tremolo, period);
    vibrato = Snap(vibrato, period);
  }
  const float amp = part.gain * event.velocity * layerGain;
  if (amp <= 0) return;

  const float gate = part.length > 0 ? part.length : event.gate;
  const int gateN = std::max(1, static_cast<int>(gate * sr));
  const int attackN = static_cast<int>(part.attack * sr);
  const int decayN = static_cast<int>(part.decay * sr);
  const int releaseN = static_cast<int>(part.release * sr);
  int count = gateN + releaseN;
  int index = static_cast<int>(std::lround(event.start * sr));
  if (loop) {
    index %= total;
    count = std::min(count, total * 4);  // a ring: hold notes no longer than a few laps
  } else {
    // Cutting the count here keeps a one-shot's tail from wrapping round to its start in the
    // mixing loop.
    if (index >= total) return;
    count = std::min(count, total - index);
  }

  float inc = std::min(freq / sr, 0.5f);
  // A bend is an exponential glide: one factor per sample until bendTime.
  const int bendN = part.bend != 0 ? std::max(1, static_cast<int>((part.bendTime > 0 ? part.bendTime : gate) * sr)) : 0;
  // Applied bendN times, this factor multiplies up to the whole bend: -12 semitones over 2205
  // samples takes 200 Hz down to 100 Hz.
  const float bendStep = bendN ? std::exp2(part.bend / 12.f / static_cast<float>(bendN)) : 1.f;
  const float detuneFactor = part.detune > 0 ? std::exp2(part.detune / 1200.f) : 0.f;
  const float vibratoInc = vibrato / sr, tremoloInc = tremolo / sr;
  const float lowA = part.lowpass > 0 ? OnePoleCoefficient(part.lowpass, sampleRate) : 0.f;
  const float highA = part.highpass > 0 ? OnePoleCoefficient(part.highpass, sampleRate) : 0.f;
  const float lowKeep = 1.f - lowA, highKeep = 1.f - highA;
  const float attackStep = attackN > 0 ? 1.f / static_cast<float>(attackN) : 0.f;
  const float decayStep = decayN > 0 ? (1.f - part.sustain) / static_cast<float>(decayN) : 0.f;
  const float releaseStep = releaseN > 0 ? 1.f / static_cast<float>(releaseN) : 0.f;

  float steps[kBlock], steps2[kBlock], wave[kBlock], wave2[kBlock];
  float phase = 0, phase2 = 0, vibPhase = 0, tremPhase = 0, low = 0, highLow = 0, releaseFrom = 0;
  // Setting the low bit guarantees the nonzero state the noise generator needs.
  uint32_t noise = seed | 1u;
  for (int n0 = 0; n0 < count; n0 += kBlock) {
    const int len = std::min(kBlock, count - n0);

    // Pitch: glide and vibrato as per-sample steps.
    for (int i = 0; i < len; ++i) {
      // The step is stored before the glide advances, so the first sample has the unbent pitch.
      // After bendN samples inc stays at the final pitch.
      steps[i] = inc;
      if (n0 + i < bendN) inc = std::min(inc * bendStep, 0.5f);
    }
    if (vibratoInc > 0) {
      for (int i = 0; i < len; ++i) {
        // Vibrato scales the stored step and leaves inc alone, so its swings ride on the glide
        // without accumulating.
        steps[i] = std::min(steps[i] * std::exp2(part.vibratoDepth / 12.f * Sine(table, vibPhase)), 0.5f);
        vibPhase = Wrap(vibPhase + vibratoInc);
      }
    }
    FillOscillator(part.wave, wave, steps, len, phase, part.duty, noise);
    if (detuneFactor > 0) {
      for (int i = 0; i < len; ++i) steps2[i] = std::min(steps[i] * detuneFactor, 0.5f);
      FillOscillator(part.wave, wave2, steps2, len, phase2, part.duty, noise);
      for (int i = 0; i < len; ++i) wave[i] = 0.5f * (wave[i] + wave2[i]);
    }

    // One-pole filters written as y = k*y + a*x, so each sample waits on one
    // multiply and one add of the previous.
    if (lowA > 0)
      for (int i = 0; i < len; ++i) wave[i] = low = lowKeep * low + lowA * wave[i];
    if (highA > 0)
      for (int i = 0; i < len; ++i) {
        // highLow follows the low frequencies, and subtracting it leaves the high ones.
        highLow = highKeep * highLow + highA * wave[i];
        wave[i] -= highLow;
      }
    if (tremoloInc > 0)
      for (int i = 0; i < len; ++i) {
        // The quarter-cycle offset starts the sine at its crest, so a note begins at full gain.
        // With depth 0.4 the gain dips to 0.6 half a cycle later.
        wave[i] *= 1.f - part.tremoloDepth * (0.5f - 0.5f * Sine(table, Wrap(tremPhase + 0.25f)));
        tremPhase = Wrap(tremPhase + tremoloInc);
      }

    // Envelope: attack to 1, decay to sustain, hold, then release to 0.
    for (int i = 0; i < len; ++i) {
      const int n = n0 + i;
      float level;
      if (n < gateN) {
        if (n < attackN)
          level = static_cast<float>(n) * attackStep;
        else if (n < attackN + decayN)
          level = 1.f - static_cast<float>(n - attackN) * decayStep;
        else
          level = part.sustain;
        // Keeps the last level reached, so a gate that closes during the attack releases without a
        // jump. With a gate of 100 samples and an attack of 200, the release falls from 0.495.
        // gateN is at least 1, so this is set before any release.
        releaseFrom = level;
      } else {
        level = releaseFrom * (1.f - static_cast<float>(n - gateN) * releaseStep);
      }
      wave[i] *= level * amp;
    }

    // Mix in; a ring wraps, a one-shot was cut to fit above.
    for (int i = 0; i < len;) {
      // Splits the block at the buffer's end: with total 1000 and index 990, a block of 256 adds
      // 10 samples there and 246 from the start.
      const int run = std::min(len - i, total - index);
      float* dst = mix.data() + index;
      for (int k = 0; k < run; ++k) dst[k] += wave[i + k];
      i += run;
      index += run;
      if (index == total) index = 0;
    }
  }
}

size_t SoundSynth::SampleCount(const SoundRecipe& recipe, int sampleRate) {
  // At least one sample, because RenderPart takes the index modulo this count and RenderFloat
  // divides by it.
  return static_cast<size_t>(std::max(1L, std::lround(recipe.length * static_cast<float>(sampleRate))));
}

std::vector<float> SoundSynth::RenderFloat(const SoundRecipe& recipe, int sampleRate) {
  const int total = static_cast<int>(SampleCount(recipe, sampleRate));
  std::vector<float> mix(static_cast<size_t>(total), 0.f);
  uint32_t seed = 0x9E3779B9u;
  for (const SynthLayer& layer : recipe.layers)
    for (const SynthEvent& event : layer.events)
      for (const SynthPart& part : layer.instrument) {
        // The seed depends only on the position in the walk, so a recipe renders the same each
        // time, but inserting a part changes the noise of those after it.
        seed = seed * 1664525u + 1013904223u;
        RenderPart(mix, part, event, layer.gain, layer.snapToLoop && recipe.loop, recipe.loop, sampleRate, seed);
      }

  if (recipe.loop) {
    // Taking away the mean keeps a ring seamless.
    double sum = 0;
    for (float v : mix) sum += v;
    float mean = static_cast<float>(sum / total);
    for (float& v : mix) v -= mean;
  } else {
    // A gentle high pass starting from rest, so a one-shot still starts at 0.
    float a = OnePoleCoefficient(12.f, sampleRate), low = 0;
    for (float& v : mix) {
      low += a * (v - low);
      v -= low;
    }
  }
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::fabs(v));
  // A practically silent mix is left alone instead of being divided by almost nothing. A peak of
  // 2.5 with a target of 0.89 scales by 0.356.
  if (peak > 1e-6f) {
    float scale = recipe.peak / peak;
    for (float& v : mix) v *= scale;
  }
  return mix;
}

std::vector<int16_t> SoundSynth::Render(const SoundRecipe& recipe, int sampleRate) {
  std::vector<float> mix = RenderFloat(recipe, sampleRate);
  std::vector<int16_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    // The clamp matters when a recipe's peak is above 1, which would overflow 16 bits.
    float v = std::clamp(mix[i], -1.f, 1.f) * 32767.f;
    // The cast drops the fraction, so half is added away from zero first: -100.7 becomes -101.2,
    // then -101.
    pcm[i] = static_cast<int16_t>(v + (v >= 0 ? 0.5f : -0.5f));
  }
  return pcm;
}

ClipPtr SoundSynth::RenderClip(const std::string& name, const SoundRecipe& recipe, int sampleRate) {
  return std::make_shared<AudioClip>(name, sampleRate, Render(recipe, sampleRate));
}

}  // namespace bw
