#pragma once
// The bank of named sounds: a JSON file of rows, each a name, a recipe the
// synthesizer renders, a volume, a pitch and a loop flag.
//
//   { "sampleRate": 22050,
//     "instruments": { "kick": [part, ...], "bass": part, ... },
//     "sounds": [ { "name": "Button", "volume": 0.8, "pitch": 1, "loop": false,
//                   "recipe": { ... } },
//                 { "name": "Bike", "numbers": [1, 2, 3], "pitches": [0.9, 1, 1.1],
//                   "recipe": { ... } } ] }
//
// A row with "numbers" stands for one row per number, named by the name and
// the number ("Bike1", ...), sharing one clip; "pitches", when given, holds
// each one's pitch. Recipes are described in SoundRecipe.hpp.
//
// A bad row (or instrument) gives one log line naming it and the field, and
// is skipped; the rest loads. An unreadable file gives one line and no rows.
// The rows' clips hold at most kMaxSamples samples in all: the row that would
// pass it and those after it are skipped with one line (a 48 KB bank of
// 30-second tones at 96 kHz held 1.2 GB).
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace bw {

struct SoundBankRow {
  std::string name;
  ClipPtr clip;
  float volume = 1.f;  // 0..1
  float pitch = 1.f;   // playback speed factor
  bool loop = false;
};

class SoundBank {
 public:
  // The shipped bank's clips hold 1.7 million samples (77 s at 22050 Hz).
  static constexpr size_t kMaxSamples = 16 << 20;

  // The rows of the bank file, parsed once per process and path: loading
  // the same path again (a scene reload) returns the same clips at once.
  // The clips render on background threads (ParseDeferred), so the caller
  // does not wait for the synthesizer.
  static const std::vector<SoundBankRow>& Load(const std::string& path);
  // Parses and renders a bank text; `source` names it in log lines. Not cached.
  static std::vector<SoundBankRow> Parse(std::string_view text, const std::string& source);
  // Parses a bank text and returns at once; its clips render on background
  // threads, longest first, and a clip used before its turn (played, or its
  // samples read) renders then, on the thread using it. Same rows, names
  // and samples as Parse. Not cached.
  static std::vector<SoundBankRow> ParseDeferred(std::string_view text, const std::string& source);
  // The bank shipped with the game, assets/sounds/bank.json under `assetDir`.
  static std::string DefaultPath(const std::string& assetDir);
  // Forgets cached banks (tests).
  static void ClearCache();
};

}  // namespace bw
