#pragma once
// A sound described as data: layers of events (a hit, a note, a chord tone)
// played by instruments made of oscillator parts. Parsed from the bank's
// JSON, checked field by field; rendered by SoundSynth.
//
// Recipe JSON, as written in assets/sounds/bank.json:
//   { "length": seconds | "bars": bars of 4 beats, "tempo": beats per minute,
//     "peak": 0..1 (loudest sample after mixing, default 0.89),
//     "layers": [ layer, ... ] }
// Layers:
//   {"type": "tone",  "voice": V, "freq": Hz, "start": s, "length": s, "gain": g}
//   {"type": "notes", "voice": V, "pattern": "A2 - C3 . E3+G3 Am F|G",
//    "steps": steps per beat, "gate": 0..1, "octave": n for chord names,
//    "start": beats, "repeat": n, "gain": g}
//   {"type": "drums", "hits": {"kick": "x...x...", ...}, "steps": n,
//    "start": beats, "repeat": n, "gain": g}   ('X' accent, 'x' hit, 'o' soft)
// A voice V is an instrument name from the bank, one part object, or a list
// of parts. A part: "wave" sine|square|saw|triangle|noise, "gain",
// "attack"/"decay"/"release" seconds, "sustain" 0..1, "lowpass"/"highpass"
// Hz, "duty" 0..1, "ratio" (times the note's frequency), "freq" (fixed Hz,
// for drums), "bend" semitones over "bendTime" seconds, "vibrato"/"tremolo"
// Hz with "vibratoDepth" semitones / "tremoloDepth" 0..1, "length" seconds
// (a hit's fixed gate), "detune" cents (a second, detuned oscillator).
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace bw {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

// One oscillator with its envelope and filters.
struct SynthPart {
  SynthWave wave = SynthWave::Sine;
  float gain = 1.f;
  float attack = 0.005f;     // seconds
  float decay = 0.f;         // seconds
  float sustain = 1.f;       // level 0..1 held while the gate is open
  float release = 0.05f;     // seconds after the gate closes
  float lowpass = 0.f;       // Hz, 0 off
  float highpass = 0.f;      // Hz, 0 off
  float duty = 0.5f;         // square wave's high fraction
  float ratio = 1.f;         // frequency factor over the note's
  float freq = 0.f;          // fixed Hz instead of the note's, 0 none
  float bend = 0.f;          // semitones reached after bendTime
  float bendTime = 0.f;      // seconds, 0 over the whole gate
  float vibrato = 0.f;       // Hz
  float vibratoDepth = 0.f;  // semitones
  float tremolo = 0.f;       // Hz
  float tremoloDepth = 0.f;  // 0..1
  float length = 0.f;        // seconds of gate for a hit, 0 the event's
  float detune = 0.f;        // cents of a second oscillator, 0 none
};

using SynthInstrument = std::vector<SynthPart>;

// One sounding of an instrument.
struct SynthEvent {
  float start = 0.f;     // seconds from the clip's start
  float gate = 0.f;      // seconds the note is held
  float freq = 0.f;      // Hz
  float velocity = 1.f;  // gain factor
};

struct SynthLayer {
  SynthInstrument instrument;
  std::vector<SynthEvent> events;
  float gain = 1.f;
  // Frequencies snap to whole cycles over a loop, so a drone has no seam.
  bool snapToLoop = false;
};

// A bad field: `field` is its path inside the row, e.g. "recipe.layers[2].wave".
struct RecipeError : std::runtime_error {
  RecipeError(std::string fieldPath, const std::string& what) : std::runtime_error(what), field(std::move(fieldPath)) {}
  std::string field;
};

class SoundRecipe {
 public:
  using Instruments = std::map<std::string, SynthInstrument, std::less<>>;

  // Reads a recipe object; `path` names it in errors. Throws RecipeError.
  static SoundRecipe Parse(const nlohmann::json& recipe, const Instruments& instruments, bool loop,
                           const std::string& path);
  // Reads one instrument: a part object or a list of parts.
  static SynthInstrument ParseInstrument(const nlohmann::json& voice, const std::string& path);
  // Frequency of a note name such as "A4", "C#3" or "Eb2" (A4 = 440 Hz); 0 if not a note.
  static float NoteFrequency(std::string_view note);

  float length = 0.f;  // seconds; for loops the period
  bool loop = false;
  float peak = 0.89f;
  std::vector<SynthLayer> layers;
};

// A limit as a person writes it in an error line: 0.001, not 0.0010000000474974513.
std::string RecipeNumber(float v);

}  // namespace bw
