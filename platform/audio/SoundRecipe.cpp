/*
 * Checks a JSON recipe and turns it into layers of events timed in seconds, for the synthesizer to
 * render. SoundRecipe::Parse settles any stated length first, then reads each layer by its type: a
 * tone gives one event, a note pattern fills one layer, and a drum layer becomes one layer per
 * instrument. Instruments are copied into the layers, so the result does not depend on the
 * instrument table. A path is carried down through the calls and a fault throws RecipeError with
 * it, so a caller gets a whole recipe or none.
 */
#include "platform/audio/SoundRecipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/device/DataFile.hpp"

namespace bw {

namespace {

using json = nlohmann::json;


// Sanity limits: a typo in the data must not allocate minutes of sound.
constexpr float kMaxLength = 30.f;  // seconds
constexpr int kMaxRepeat = 256;

[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw RecipeError(path, what); }

std::string Join(const std::string& path, std::string_view key) { return path + "." + std::string(key); }

void CheckObject(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
  if (!j.is_object()) Fail(path, "must be an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      Fail(Join(path, it.key()), "unknown field");
  }
}

// A missing key gives def without a range check. Callers use that to detect absence: tempo
// defaults to 0, outside its 20 to 400, so 0 can only mean not given.
float Number(const json& obj, std::string_view key, const std::string& path, float def, float lo, float hi) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_number()) Fail(Join(path, key), "must be a number");
  double v = it->get<double>();
  if (!(v >= lo && v <= hi)) Fail(Join(path, key), "must be between " + RecipeNumber(lo) + " and " + RecipeNumber(hi));
  return static_cast<float>(v);
}

// Refuses 4.0 as well as 4.5, since both are stored as floating point. The range is checked before
// the cast to int could cut a large value.
int Integer(const json& obj, std::string_view key, const std::string& path, int def, int lo, int hi) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_number_integer()) Fail(Join(path, key), "must be a whole number");
  long long v = it->get<long long>();
  if (v < lo || v > hi) Fail(Join(path, key), "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
  return static_cast<int>(v);
}

// The reference points into the JSON document, as do the views Tokens cuts from it, so neither may
// outlive it.
const std::string& Text(const json& obj, std::string_view key, const std::string& path) {
  auto it = obj.find(key);
  if (it == obj.end()) Fail(Join(path, key), "is missing");
  if (!it->is_string()) Fail(Join(path, key), "must be a string");
  return it->get_ref<const std::string&>();
}

SynthPart ParsePart(const json& j, const std::string& path) {
  CheckObject(j, path,
              {"wave", "gain", "attack", "decay", "sustain", "release", "lowpass", "highpass", "duty", "ratio", "freq",
               "bend", "bendTime", "vibrato", "vibratoDepth", "tremolo", "tremoloDepth", "length", "detune"});
  SynthPart p;
  if (j.contains("wave")) {
    const std::string& w = Text(j, "wave", path);
    if (w == "sine")
      p.wave = SynthWave::Sine;
    else if (w == "square")
      p.wave = SynthWave::Square;
    else if (w == "saw")
      p.wave = SynthWave::Saw;
    else if (w == "triangle")
      p.wave = SynthWave::Triangle;
    else if (w == "noise")
      p.wave = SynthWave::Noise;
    else
      Fail(Join(path, "wave"), "unknown wave \"" + w + "\" (sine, square, saw, triangle, noise)");
  }
  // Each field passes its own current value as the default, so a missing one keeps what SynthPart
  // starts with.
  p.gain = Number(j, "gain", path, p.gain, 0.f, 16.f);
  p.attack = Number(j, "attack", path, p.attack, 0.f, 10.f);
  p.decay = Number(j, "decay", path, p.decay, 0.f, 10.f);
  p.sustain = Number(j, "sustain", path, p.sustain, 0.f, 1.f);
  p.release = Number(j, "release", path, p.release, 0.f, 10.f);
  p.lowpass = Number(j, "lowpass", path, p.lowpass, 0.f, 20000.f);
  p.highpass = Number(j, "highpass", path, p.highpass, 0.f, 20000.f);
  p.duty = Number(j, "duty", path, p.duty, 0.01f, 0.99f);
  p.ratio = Number(j, "ratio", path, p.ratio, 0.01f, 16.f);
  p.freq = Number(j, "freq", path, p.freq, 0.f, 20000.f);
  p.bend = Number(j, "bend", path, p.bend, -96.f, 96.f);
  p.bendTime = Number(j, "bendTime", path, p.bendTime, 0.f, kMaxLength);
  p.vibrato = Number(j, "vibrato", path, p.vibrato, 0.f, 200.f);
  p.vibratoDepth = Number(j, "vibratoDepth", path, p.vibratoDepth, 0.f, 24.f);
  p.tremolo = Number(j, "tremolo", path, p.tremolo, 0.f, 500.f);
  p.tremoloDepth = Number(j, "tremoloDepth", path, p.tremoloDepth, 0.f, 1.f);
  p.length = Number(j, "length", path, p.length, 0.f, kMaxLength);
  p.detune = Number(j, "detune", path, p.detune, 0.f, 1200.f);
  return p;
}

// A string names an instrument to copy from the table; anything else is parsed as an inline part
// or list of parts.
SynthInstrument Voice(const json& layer, const SoundRecipe::Instruments& instruments, const std::string& path) {
  auto it = layer.find("voice");
  if (it == layer.end()) Fail(Join(path, "voice"), "is missing");
  if (it->is_string()) {
    auto found = instruments.find(it->get_ref<const std::string&>());
    if (found == instruments.end()) Fail(Join(path, "voice"), "unknown instrument \"" + DataFile::Excerpt(std::string_view(it->get_ref<const std::string&>())) + "\"");
    return found->second;
  }
  return SoundRecipe::ParseInstrument(*it, Join(path, "voice"));
}

// Semitones above the root for a chord symbol's quality, empty if unknown.
std::vector<int> ChordIntervals(std::string_view quality) {
  if (quality.empty()) return {0, 4, 7};
  if (quality == "m") return {0, 3, 7};
  if (quality == "7") return {0, 4, 7, 10};
  if (quality == "m7") return {0, 3, 7, 10};
  if (quality == "maj7") return {0, 4, 7, 11};
  if (quality == "sus2") return {0, 2, 7};
  if (quality == "sus4") return {0, 5, 7};
  if (quality == "dim") return {0, 3, 6};
  if (quality == "5") return {0, 7};
  return {};
}

// Semitones above C, where an octave begins. The index is unchecked: callers must have tested for
// A to G first.
int PitchClass(char letter) {
  static const int kClasses[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return kClasses[letter - 'A'];
}

// The frequencies of one pattern step: a note, notes joined by '+', or a chord name.
std::vector<float> StepFrequencies(std::string_view token, int octave, const std::string& path) {
  std::vector<float> out;
  if (token.find('+') != std::string_view::npos) {
    size_t begin = 0;
    // Runs for begin equal to the size too, so a trailing + yields an empty last note that fails:
    // "C3+" is refused, not read as C3.
    while (begin <= token.size()) {
      size_t end = std::min(token.find('+', begin), token.size());
      float f = SoundRecipe::NoteFrequency(token.substr(begin, end - begin));
      if (f <= 0) Fail(path, "bad note \"" + std::string(token.substr(begin, end - begin)) + "\"");
      out.push_back(f);
      begin = end + 1;
    }
    return out;
  }
  // Notes are tried before chords, so a letter and one digit is always a note: A3 is 220 Hz. A
  // note carries its own octave; the octave argument serves chord names only.
  if (float f = SoundRecipe::NoteFrequency(token); f > 0) return {f};
  if (!token.empty() && token[0] >= 'A' && token[0] <= 'G') {
    size_t q = 1;
    int root = PitchClass(token[0]);
    if (q < token.size() && (token[q] == '#' || token[q] == 'b')) root += token[q++] == '#' ? 1 : -1;
    std::vector<int> intervals = ChordIntervals(token.substr(q));
    if (!intervals.empty()) {
      // MIDI numbering, with A4 at 69 and 440 Hz. Am in octave 3 has root 12 * 4 + 9 = 57, giving
      // notes 57, 60 and 64, or about 220, 262 and 330 Hz.
      int midiRoot = 12 * (octave + 1) + root;
      for (int i : intervals) out.push_back(440.f * std::exp2((midiRoot + i - 69) / 12.f));
      return out;
    }
  }
  Fail(path,
       "bad step \"" + std::string(token) + "\" (a note like C#3, notes joined by +, a chord like Am, '.' or '-')");
}

// Bar lines separate tokens like spaces and take no time: "C3 - | Am ." gives the four tokens C3,
// -, Am and the dot.
std::vector<std::string_view> Tokens(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == '|')) ++i;
    size_t begin = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '|') ++i;
    if (i > begin) out.push_back(s.substr(begin, i - begin));
  }
  return out;
}

struct Timing {
  float stepSeconds;
  float startSeconds;
  int repeat;
};

Timing LayerTiming(const json& layer, float tempo, const std::string& path) {
  if (tempo <= 0) Fail(Join(path, "type"), "needs the recipe's \"tempo\"");
  // Steps are per beat, and start is given in beats. At tempo 120 a beat is 0.5 s, so 4 steps last
  // 0.125 s each and a start of 2 means 1 s.
  int steps = Integer(layer, "steps", path, 4, 1, 16);
  float beat = 60.f / tempo;
  return {beat / static_cast<float>(steps), Number(layer, "start", path, 0.f, 0.f, 256.f) * beat,
          Integer(layer, "repeat", path, 1, 1, kMaxRepeat)};
}

// With steps of 0.125 s and gate 0.9, "C3 - . Am" gives C3 at 0 s for 2 * 0.125 * 0.9 = 0.225 s, a
// rest, then the chord's three notes at 0.375 s for 0.1125 s.
void ParseNotes(const json& j, SynthLayer& layer, float tempo, const std::string& path) {
  Timing t = LayerTiming(j, tempo, path);
  float gate = Number(j, "gate", path, 0.9f, 0.05f, 1.f);
  int octave = Integer(j, "octave", path, 3, 0, 8);
  std::vector<std::string_view> tokens = Tokens(Text(j, "pattern", path));
  if (tokens.empty()) Fail(Join(path, "pattern"), "is empty");
  // Each step starts, holds or ends the notes sounding.
  for (int r = 0; r < t.repeat; ++r) {
    // Fresh for each repeat, so a - at the start of the pattern holds nothing over from the end of
    // the previous round.
    std::vector<float> sounding;
    int startStep = 0, held = 0;
    auto flush = [&] {
      for (float f : sounding) {
        // Steps count on across repeats: with 4 tokens, step 3 of the second round is step 7.
        float start = t.startSeconds + static_cast<float>(r * tokens.size() + startStep) * t.stepSeconds;
        layer.events.push_back({start, static_cast<float>(held) * t.stepSeconds * gate, f, 1.f});
      }
      sounding.clear();
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i] == "-") {
        if (!sounding.empty()) ++held;
        continue;
      }
      flush();
      if (tokens[i] == ".") continue;
      sounding = StepFrequencies(tokens[i], octave, Join(path, "pattern"));
      startStep = static_cast<int>(i);
      held = 1;
    }
    // No token follows the last one to end its notes, so they are written here.
    flush();
  }
}

// Only the gain is taken from layer. A layer has one instrument, so each entry of hits is added to
// out as a layer of its own.
void ParseDrums(const json& j, SynthLayer& layer, const SoundRecipe::Instruments& instruments, float tempo,
                const std::string& path, std::vector<SynthLayer>& out) {
  Timing t = LayerTiming(j, tempo, path);
  auto hits = j.find("hits");
  if (hits == j.end() || !hits->is_object() || hits->empty())
    Fail(Join(path, "hits"), "must be an object of instrument name to pattern");
  for (auto it = hits->begin(); it != hits->end(); ++it) {
    std::string hitPath = Join(Join(path, "hits"), it.key());
    auto found = instruments.find(it.key());
    if (found == instruments.end()) Fail(hitPath, "unknown instrument");
    if (!it->is_string()) Fail(hitPath, "must be a string of x, X, o and .");
    SynthLayer drum;
    drum.instrument = found->second;
    drum.gain = layer.gain;
    std::vector<float> velocities;
    // Each character is a step, unlike in note patterns, and blanks and bar lines take no time. A
    // - is a rest here, not a hold.
    for (char c : it->get_ref<const std::string&>()) {
      if (c == ' ' || c == '|') continue;
      if (c == '.' || c == '-')
        velocities.push_back(0.f);
      else if (c == 'x')
        velocities.push_back(0.8f);
      else if (c == 'X')
        velocities.push_back(1.f);
      else if (c == 'o')
        velocities.push_back(0.4f);
      else
        Fail(hitPath, std::string("bad hit '") + c + "' (x, X, o, . or -)");
    }
    // Each instrument repeats at its own pattern's length, so patterns of 4 and 3 steps shift
    // against each other. "x..x" played twice hits steps 0, 3, 4 and 7.
    for (int r = 0; r < t.repeat; ++r)
      for (size_t i = 0; i < velocities.size(); ++i)
        if (velocities[i] > 0)
          drum.events.push_back({t.startSeconds + static_cast<float>(r * velocities.size() + i) * t.stepSeconds,
                                 t.stepSeconds, 0.f, velocities[i]});
    out.push_back(std::move(drum));
  }
}

}  // namespace

// A limit as a person writes it: 0.001, not 0.0010000000474974513.
std::string RecipeNumber(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Takes a capital letter, an optional # or b and exactly one digit, and returns 0 for all else,
// which callers test for. C#3 is 12 * 4 + 1 = 49, about 138.6 Hz.
float SoundRecipe::NoteFrequency(std::string_view note) {
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0.f;
  int semis = PitchClass(note[0]);
  size_t i = 1;
  if (note[i] == '#' || note[i] == 'b') semis += note[i++] == '#' ? 1 : -1;
  // The size is compared first: for "C#" i is 2, past the end, and the digit test must not be
  // reached.
  if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return 0.f;
  int midi = 12 * (note[i] - '0' + 1) + semis;
  return 440.f * std::exp2((midi - 69) / 12.f);
}

SynthInstrument SoundRecipe::ParseInstrument(const json& voice, const std::string& path) {
  SynthInstrument parts;
  if (voice.is_array()) {
    if (voice.empty()) Fail(path, "has no parts");
    for (size_t i = 0; i < voice.size(); ++i)
      parts.push_back(ParsePart(voice[i], path + "[" + std::to_string(i) + "]"));
  } else {
    parts.push_back(ParsePart(voice, path));
  }
  return parts;
}

SoundRecipe SoundRecipe::Parse(const json& j, const Instruments& instruments, bool loop, const std::string& path) {
  CheckObject(j, path, {"length", "bars", "tempo", "peak", "layers"});
  SoundRecipe recipe;
  recipe.loop = loop;
  recipe.peak = Number(j, "peak", path, recipe.peak, 0.01f, 1.f);
  float tempo = Number(j, "tempo", path, 0.f, 20.f, 400.f);
  if (j.contains("bars")) {
    if (tempo <= 0) Fail(Join(path, "bars"), "needs \"tempo\"");
    // A bar is four beats: 2 bars at tempo 120 are 2 * 4 * 60 / 120 = 4 s.
    recipe.length = Number(j, "bars", path, 0.f, 0.25f, 64.f) * 4.f * 60.f / tempo;
    if (recipe.length > kMaxLength) Fail(Join(path, "bars"), "makes the sound longer than 30 seconds");
  }
  // Read after bars, so length wins when both are given; bars is still checked.
  if (j.contains("length")) recipe.length = Number(j, "length", path, 0.f, 0.001f, kMaxLength);
  // Loops must state a length, so the one worked out from the events below is used for one-shots
  // only.
  if (loop && recipe.length <= 0) Fail(Join(path, "length"), "is needed for a loop (or \"bars\")");

  auto layers = j.find("layers");
  if (layers == j.end() || !layers->is_array() || layers->empty())
    Fail(Join(path, "layers"), "must be a non-empty list");
  for (size_t i = 0; i < layers->size(); ++i) {
    const json& lj = (*layers)[i];
    std::string lp = path + ".layers[" + std::to_string(i) + "]";
    if (!lj.is_object()) Fail(lp, "must be an object");
    // The type is read before the field names are checked, because each type allows its own set.
    const std::string& type = Text(lj, "type", lp);
    SynthLayer layer;
    if (type == "tone") {
      CheckObject(lj, lp, {"type", "voice", "freq", "start", "length", "gain"});
      layer.instrument = Voice(lj, instruments, lp);
      layer.gain = Number(lj, "gain", lp, 1.f, 0.f, 16.f);
      float length = Number(lj, "length", lp, 0.f, 0.001f, kMaxLength);
      if (length <= 0) Fail(Join(lp, "length"), "is missing");
      // Start is in seconds here, not in beats as in patterns, so a tone needs no tempo.
      layer.events.push_back(
          {Number(lj, "start", lp, 0.f, 0.f, kMaxLength), length, Number(lj, "freq", lp, 0.f, 0.f, 20000.f), 1.f});
      layer.snapToLoop = loop;
      recipe.layers.push_back(std::move(layer));
    } else if (type == "notes") {
      CheckObject(lj, lp, {"type", "voice", "pattern", "steps", "gate", "octave", "start", "repeat", "gain"});
      layer.instrument = Voice(lj, instruments, lp);
      layer.gain = Number(lj, "gain", lp, 1.f, 0.f, 16.f);
      ParseNotes(lj, layer, tempo, lp);
      recipe.layers.push_back(std::move(layer));
    } else if (type == "drums") {
      CheckObject(lj, lp, {"type", "hits", "steps", "start", "repeat", "gain"});
      layer.gain = Number(lj, "gain", lp, 1.f, 0.f, 16.f);
      ParseDrums(lj, layer, instruments, tempo, lp, recipe.layers);
    } else {
      Fail(Join(lp, "type"), "unknown layer type \"" + type + "\" (tone, notes, drums)");
    }
  }

  if (recipe.length <= 0) {
    // A one-shot lasts until its last event has rung out.
    for (const SynthLayer& l : recipe.layers) {
      // The longest release and longest part length are taken separately, even from different
      // parts, so their sum covers each part. An event at 0.5 s with gate 0.1, part length 0.3 and
      // release 0.2 gives 0.5 + 0.3 + 0.2 = 1 s.
      float release = 0, gate = 0;
      for (const SynthPart& p : l.instrument) {
        release = std::max(release, p.release);
        gate = std::max(gate, p.length);
      }
      for (const SynthEvent& e : l.events)
        recipe.length = std::max(recipe.length, e.start + std::max(e.gate, gate) + release);
    }
    // The floor keeps a recipe without events, such as a pattern of rests, from a length of 0.
    // Unlike with bars, a length past 30 s is cut without an error.
    recipe.length = std::min(std::max(recipe.length, 0.001f), kMaxLength);
  }
  return recipe;
}

}  // namespace bw
