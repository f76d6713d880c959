// The synthesizer and the sound bank: recipes as data, bad rows skipped
// with one clear line, seamless loops, and the bank the game ships.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "platform/audio/SoundBank.hpp"
#include "platform/audio/SoundRecipe.hpp"
#include "platform/audio/SoundSynth.hpp"
#include "platform/device/Log.hpp"

using namespace bw;
using json = nlohmann::json;

namespace {

// Follows sounds from JSON text to samples: a recipe is parsed into layers and events, rendered to
// 16-bit samples, and held by a clip that one or more bank rows share. Most tests build a small
// bank with Bank and Beep, alter a field and compare the rows, samples or log lines that come out.
// Log checks take Log::Count() before the call and read what was added through LogSince, so the
// mark must come first. SoundBank::Load keeps its result between calls, which is why the tests
// that use it also call ClearCache. The last tests cover clips that render on first use, also from
// several threads.
std::vector<std::string> LogSince(int mark) {
  std::vector<std::string> out;
  for (const LogLine& l : Log::Since(mark)) out.push_back(l.text);
  return out;
}

// At 8000 samples per second a Beep of 0.05 s is only 400 samples, so parsing many banks stays
// quick.
std::string Bank(const json& sounds, const json& instruments = json::object()) {
  return json{{"sampleRate", 8000}, {"instruments", instruments}, {"sounds", sounds}}.dump();
}

// A complete, valid row. Tests copy it and change one thing, so whatever is reported comes from
// that change.
json Beep(const std::string& name) {
  return {{"name", name},
          {"recipe",
           {{"layers",
             json::array({{{"type", "tone"}, {"voice", {{"wave", "sine"}}}, {"freq", 440}, {"length", 0.05}}})}}}};
}

// Largest absolute sample as a share of full scale, 0 for an empty clip. Samples are widened to
// int first because -32768 has no positive 16-bit counterpart; it gives slightly more than 1.
float Peak(const std::vector<int16_t>& pcm) {
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak / 32767.f;
}

}  // namespace

TEST(SoundBank, BadRowIsSkippedWithOneLineNamingRowAndField) {
  struct Case {
    json row;
    std::string expectField;  // appears quoted in the line
  };
  json good = Beep("Good");
  // Sets a key of the row itself, replacing the value or adding a key that the row did not have.
  auto with = [&](const char* key, json value) {
    json r = Beep("Bad");
    r[key] = value;
    return r;
  };
  // The same for a key inside the first layer, which is why those errors are expected under
  // recipe.layers[0].
  auto layerWith = [&](const char* key, json value) {
    json r = Beep("Bad");
    r["recipe"]["layers"][0][key] = value;
    return r;
  };
  // The cases cover a missing name, wrong types, a value out of range (volume 3), an unknown key,
  // a loop without a recipe length, an unknown note or drum, and two numbers with only one pitch.
  // The expected field is the full path from the row down.
  const std::vector<Case> cases = {
      {json{{"recipe", good["recipe"]}}, "\"name\""},
      {with("volume", "loud"), "\"volume\""},
      {with("volume", 3), "\"volume\""},
      {with("loop", 1), "\"loop\""},
      {with("colour", "red"), "\"colour\""},
      {layerWith("voice", {{"wave", "sinus"}}), "\"recipe.layers[0].voice.wave\""},
      {layerWith("voice", "tuba"), "\"recipe.layers[0].voice\""},
      {layerWith("type", "chord"), "\"recipe.layers[0].type\""},
      {layerWith("length", -1), "\"recipe.layers[0].length\""},
      {json{{"name", "Bad"}, {"loop", true}, {"recipe", good["recipe"]}}, "\"recipe.length\""},
      {json{{"name", "Bad"},
            {"recipe",
             {{"tempo", 120},
              {"layers", json::array({{{"type", "notes"}, {"voice", {{"wave", "saw"}}}, {"pattern", "C4 H9"}}})}}}},
       "\"recipe.layers[0].pattern\""},
      {json{{"name", "Bad"},
            {"recipe",
             {{"tempo", 120}, {"layers", json::array({{{"type", "drums"}, {"hits", {{"cowbell", "x..."}}}}})}}}},
       "\"recipe.layers[0].hits.cowbell\""},
      {json{{"name", "Bad"}, {"numbers", {1, 2}}, {"pitches", {1.0}}, {"recipe", good["recipe"]}}, "\"pitches\""},
  };
  for (const Case& c : cases) {
    int mark = Log::Count();
    // The bad row sits between two good ones, so it is row 1 counting from zero, and both
    // neighbours must survive it.
    auto rows = SoundBank::Parse(Bank(json::array({good, c.row, Beep("AlsoGood")})), "test");
    ASSERT_EQ(rows.size(), 2u) << c.row.dump();
    EXPECT_EQ(rows[0].name, "Good");
    EXPECT_EQ(rows[1].name, "AlsoGood");
    auto lines = LogSince(mark);
    // Exactly one line: a bad row must not set off follow-up messages about its other fields.
    ASSERT_EQ(lines.size(), 1u) << c.row.dump();
    EXPECT_NE(lines[0].find("row 1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.expectField), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("skipped"), std::string::npos) << lines[0];
  }
}

TEST(SoundBank, UnreadableBankGivesOneLineAndNoRows) {
  struct TextCase {
    std::string text, expect;
  };
  json overflowing = Beep("Far");
  // 0.5 only marks the place. A json number holds a double and cannot carry 1e400, so the text is
  // edited after dumping.
  overflowing["volume"] = 0.5;
  const std::string far = Bank(json::array({Beep("Near"), overflowing}));
  // Finds the first "0.5" and skips its three characters. This works because nothing else in the
  // bank contains that text; the layers' length is 0.05.
  const std::string farText = far.substr(0, far.find("0.5")) + "1e400" + far.substr(far.find("0.5") + 3);
  for (const TextCase& c : {TextCase{"{\"sounds\": [", "not valid JSON"},
                            TextCase{farText, "field \"sounds[1].volume\": is a number beyond the range of a double"}}) {
    int mark = Log::Count();
    // Unlike a bad row, text that cannot be read as a whole gives up the entire bank, including
    // the good row "Near".
    EXPECT_TRUE(SoundBank::Parse(c.text, "broken").empty());
    auto lines = LogSince(mark);
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_NE(lines[0].find("\"broken\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
  }

  // The "soundBank" setting may name anything: only a regular file of sensible size is read.
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("bw-bank-kinds-" + std::to_string(::getpid()));
  fs::create_directories(dir / "directory.json");
  // A plain open of a FIFO for reading waits for a writer, and there is none here, so a loader
  // that did not look at the kind of file first would hang this test.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  // 5 << 20 is 5,242,880 spaces: a regular file whose size alone has to turn it away.
  std::ofstream(dir / "huge.json") << std::string(5 << 20, ' ');
  struct PathCase {
    std::string path, expect;
  };
  for (const PathCase& c : {PathCase{"/nonexistent/bank.json", "cannot be read"},
                            PathCase{(dir / "directory.json").string(), "is a directory"},
                            PathCase{(dir / "fifo.json").string(), "is not a regular file"},
                            PathCase{(dir / "huge.json").string(), "is larger than"}}) {
    int mark = Log::Count();
    EXPECT_TRUE(SoundBank::Load(c.path).empty());
    auto lines = LogSince(mark);
    ASSERT_EQ(lines.size(), 1u) << c.path;
    EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
  }
  SoundBank::ClearCache();
  fs::remove_all(dir);
}

// 200 rows of 30-second tones at 96 kHz: some 48 KB of text.
std::string HugeBank() {
  json sounds = json::array();
  for (int i = 0; i < 200; ++i) {
    json row = Beep("Long" + std::to_string(i));
    // 30 s at 96,000 samples per second is 2,880,000 samples a row. Five rows make 14,400,000,
    // below the limit of 16,777,216; a sixth would make 17,280,000.
    row["recipe"]["layers"][0]["length"] = 30;
    sounds.push_back(row);
  }
  return json{{"sampleRate", 96000}, {"sounds", sounds}}.dump();
}

TEST(SoundBank, ABankPastItsSampleLimitKeepsTheRowsBeforeItWithOneLine) {
  const std::string text = HugeBank();
  // The text itself is small, so a limit on file size would not stop this bank; only counting
  // samples does.
  EXPECT_LT(text.size(), 50000u);
  const int mark = Log::Count();
  auto rows = SoundBank::Parse(text, "huge");
  // Five 30-second clips at 96 kHz fit in 16 Mi samples, the sixth does not.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4].name, "Long4");
  auto lines = LogSince(mark);
  ASSERT_EQ(lines.size(), 1u);
  // Rows 0 to 4 are kept and row 5 is named, which leaves rows 6 to 199, the 194 in the message.
  EXPECT_NE(lines[0].find("\"huge\": row 5 \"Long5\": the bank's sounds pass 16777216 samples in all; this row and the "
                          "194 after it skipped"),
            std::string::npos)
      << lines[0];
}

TEST(SoundBank, NumberedRowsShareOneClipWithTheirOwnPitch) {
  json row = Beep("Bike");
  // Each number is appended to the name and pairs with the pitch at the same place, so Bike3 plays
  // at 1.2.
  row["numbers"] = {1, 2, 3};
  row["pitches"] = {0.9, 1.0, 1.2};
  auto rows = SoundBank::Parse(Bank(json::array({row})), "test");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Bike1");
  EXPECT_EQ(rows[2].name, "Bike3");
  EXPECT_FLOAT_EQ(rows[2].pitch, 1.2f);
  // Compares the clip pointers, not the samples: the recipe is held once and pitch belongs to the
  // row.
  EXPECT_EQ(rows[0].clip, rows[2].clip);
}

TEST(SoundSynth, NotesAndChordsBecomeEventsOnTheBeat) {
  // At tempo 120 a beat lasts 0.5 s, and two steps per beat make each step 0.25 s. The dash holds
  // A4 for a second step, the dot is a rest, and the bar line takes no time, so the chord starts
  // at 0.75 s and the last pair at 1.0 s.
  json recipe = {{"tempo", 120},
                 {"layers", json::array({{{"type", "notes"},
                                          {"voice", {{"wave", "square"}}},
                                          {"steps", 2},
                                          {"gate", 1},
                                          {"octave", 3},
                                          {"pattern", "A4 - . Am | C#3+Eb2"}}})}};
  SoundRecipe r = SoundRecipe::Parse(recipe, {}, false, "recipe");
  ASSERT_EQ(r.layers.size(), 1u);
  const auto& ev = r.layers[0].events;
  // A4 held two half-beats; the A minor chord of octave 3; then two joined notes.
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_NEAR(ev[0].freq, 440.f, 0.01f);
  EXPECT_NEAR(ev[0].start, 0.f, 1e-6f);
  EXPECT_NEAR(ev[0].gate, 0.5f, 1e-6f);
  // The chord is stacked upwards from A3 at 220 Hz, so its other two notes, C4 and E4, lie in the
  // next octave.
  EXPECT_NEAR(ev[1].freq, 220.f, 0.01f);
  EXPECT_NEAR(ev[2].freq, 261.63f, 0.01f);
  EXPECT_NEAR(ev[3].freq, 329.63f, 0.01f);
  EXPECT_NEAR(ev[1].start, 0.75f, 1e-6f);
  EXPECT_NEAR(ev[4].freq, 138.59f, 0.01f);
  EXPECT_NEAR(ev[5].freq, 77.78f, 0.01f);
  EXPECT_NEAR(ev[5].start, 1.0f, 1e-6f);
}

TEST(SoundSynth, LoopsMeetThemselvesWithoutAClick) {
  // A drone at an awkward frequency, and notes whose release runs past the end.
  const std::vector<json> recipes = {
      {{"length", 1.0},
       {"layers", json::array({{{"type", "tone"},
                                {"voice", {{"wave", "saw"}, {"lowpass", 800}, {"attack", 0.05}, {"release", 0.05}}},
                                {"freq", 97.3},
                                {"length", 1.0}}})}},
      {{"tempo", 120},
       {"bars", 1},
       {"layers", json::array({{{"type", "notes"},
                                {"voice", {{"wave", "triangle"}, {"release", 0.4}}},
                                {"pattern", "C4 E4 G4 C5"},
                                {"steps", 1}}})}},
  };
  for (const json& j : recipes) {
    // The third argument marks the recipe as a loop; the one-shot tests pass false.
    SoundRecipe recipe = SoundRecipe::Parse(j, {}, true, "recipe");
    std::vector<float> x = SoundSynth::RenderFloat(recipe, 22050);
    float biggestStep = 0;
    for (size_t i = 1; i < x.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(x[i] - x[i - 1]));
    // The jump a listener gets when the loop starts over, from the last sample back to the first.
    // It may be no larger than the biggest step inside the loop, or it would stand out as a click.
    float seam = std::fabs(x.front() - x.back());
    EXPECT_LE(seam, biggestStep) << j.dump();
    // Silence would pass the seam check with 0 <= 0, so some movement is required.
    EXPECT_GT(biggestStep, 0.f);
  }
}

TEST(SoundSynth, MixIsScaledToItsPeakWithoutOffsetAndRepeatable) {
  // A gain of 9 goes far beyond full scale, so the peak of 0.5 can only come from scaling the
  // finished mix. The noise layer is there for the repeat check.
  json j = {
      {"peak", 0.5},
      {"layers",
       json::array({{{"type", "tone"}, {"voice", {{"wave", "square"}, {"gain", 9}}}, {"freq", 200}, {"length", 0.2}},
                    {{"type", "tone"}, {"voice", {{"wave", "noise"}, {"lowpass", 2000}}}, {"length", 0.1}}})}};
  SoundRecipe recipe = SoundRecipe::Parse(j, {}, false, "recipe");
  auto a = SoundSynth::Render(recipe, 22050);
  EXPECT_NEAR(Peak(a), 0.5f, 0.001f);
  // Rendering twice must give identical samples, noise included.
  EXPECT_EQ(a, SoundSynth::Render(recipe, 22050));
  EXPECT_EQ(a.front(), 0);
}

TEST(SoundBank, ShippedBankHasEveryNamedSoundAtAUsableLevel) {
  // Forces a real load, so that messages about the shipped bank appear after the mark.
  SoundBank::ClearCache();
  int mark = Log::Count();
  const auto& rows = SoundBank::Load(SoundBank::DefaultPath(std::string(BW_SOURCE_DIR) + "/assets"));
  for (const std::string& line : LogSince(mark)) EXPECT_EQ(line.find("Sound bank"), std::string::npos) << line;

  std::map<std::string, const SoundBankRow*> byName;
  // emplace keeps the first row of a repeated name. The map holds pointers into the bank's own
  // rows, so the cache must not be cleared while it is in use.
  for (const auto& r : rows) byName.emplace(r.name, &r);
  // What the game asks for; music loops, effects play once.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"MenuBG", true},      {"BikeSelection", true},  {"GhostSelection", true}, {"Bike1", true},
      {"Bike2", true},       {"Bike3", true},          {"Bike4", true},          {"Bike5", true},
      {"InGame1", true},     {"InGame2", true},        {"InGame3", true},        {"InGame4", true},
      {"EngineSound", true}, {"LevelComplete", false}, {"LevelFailedBG", true},  {"LevelFailedFX", false},
      {"Button", false},     {"ItemBuy", false},       {"DailyClaim", false},    {"StartPoint", false},
      {"Checkpoint", false}, {"BodyFall", false},      {"HeadChop", false},      {"GhostDeath1", false},
      {"GhostDeath2", false},
  };
  for (const auto& [name, loop] : expected) {
    auto it = byName.find(name);
    ASSERT_NE(it, byName.end()) << name;
    const SoundBankRow& r = *it->second;
    EXPECT_EQ(r.loop, loop) << name;
    const auto& pcm = r.clip->GetSamples();
    double sum = 0, squares = 0;
    for (int16_t s : pcm) {
      sum += s / 32767.0;
      squares += (s / 32767.0) * (s / 32767.0);
    }
    // A clip without samples gives 0/0 here, which is NaN and fails the level check below.
    double rms = std::sqrt(squares / pcm.size());
    EXPECT_LT(Peak(pcm), 0.95f) << name;                   // headroom, no clipping
    EXPECT_GT(rms, 0.05) << name;                          // clearly audible
    EXPECT_LT(std::fabs(sum / pcm.size()), 0.01) << name;  // no DC offset
    // rfind with position 0 tests for a prefix. It leaves out Bike1 to Bike5, and BikeSelection as
    // well, from the minimum length of 4 s.
    if (loop && name.rfind("Bike", 0) != 0 && name != "EngineSound") {
      EXPECT_GE(r.clip->GetLength(), 4.f) << name;  // music, not a jingle on repeat
    }
  }
  // operator[] would add a null pointer for an unknown name; the loop above has already asserted
  // that both bikes exist.
  EXPECT_NE(byName["Bike1"]->pitch, byName["Bike5"]->pitch);

  // Loading again (a scene reload) gives the same clips without rendering.
  EXPECT_EQ(&SoundBank::Load(SoundBank::DefaultPath(std::string(BW_SOURCE_DIR) + "/assets")), &rows);
}

// What the game loads renders in the background; rows, lengths and samples
// are those of rendering up front, and a clip is known before it exists.
TEST(SoundBank, DeferredBankMatchesRenderingUpFront) {
  const json bass = {{"wave", "saw"}, {"lowpass", 600}, {"attack", 0.005}, {"decay", 0.1}, {"sustain", 0.5}};
  const json loop = {{"name", "Loop"},
                     {"loop", true},
                     {"volume", 0.5},
                     {"recipe",
                      {{"tempo", 120},
                       {"bars", 1},
                       {"layers", json::array({{{"type", "notes"}, {"voice", "bass"}, {"pattern", "C2 . G2 ."}}})}}}};
  json bike = Beep("Bike");
  bike["numbers"] = {1, 2};
  bike["pitches"] = {0.9, 1.1};
  // The loop's voice is the string "bass", looked up among the instruments passed here, so named
  // voices are covered too. Loop, Bike1, Bike2 and Button make the four rows.
  const std::string text = Bank(json::array({loop, bike, Beep("Button")}), {{"bass", bass}});

  auto upFront = SoundBank::Parse(text, "up front");
  auto deferred = SoundBank::ParseDeferred(text, "deferred");
  ASSERT_EQ(deferred.size(), 4u);
  ASSERT_EQ(upFront.size(), deferred.size());
  for (size_t i = 0; i < deferred.size(); ++i) {
    const SoundBankRow &a = upFront[i], &b = deferred[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(a.pitch, b.pitch);
    EXPECT_EQ(a.loop, b.loop);
    // Players time silent plays by the length, so it must not wait for or
    // differ from the samples.
    EXPECT_EQ(a.clip->GetLength(), b.clip->GetLength()) << b.name;
    // Asking for the samples makes sure they are rendered, so IsReady must be true straight after,
    // whether or not the background got there first.
    EXPECT_EQ(a.clip->GetSamples(), b.clip->GetSamples()) << b.name;
    EXPECT_TRUE(b.clip->IsReady());
  }
  EXPECT_EQ(deferred[1].clip, deferred[2].clip);  // numbered rows still share one clip
}

TEST(AudioClip, DeferredSamplesRenderOnceWhoeverAsksFirst) {
  // Atomic because the renderer runs on whichever thread gets to it, and a second render would
  // show up here as 2.
  std::atomic<int> renders{0};
  auto clip = std::make_shared<AudioClip>("Slow", 8000, 800, [&renders] {
    ++renders;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // others arrive while it renders
    return std::vector<int16_t>(800, 7);
  });
  // Creating the clip does not run the renderer.
  EXPECT_FALSE(clip->IsReady());
  // 800 samples at 8000 per second are 0.1 s, worked out from the announced count alone.
  EXPECT_FLOAT_EQ(clip->GetLength(), 0.1f);  // known before rendering
  std::vector<std::thread> askers;
  std::atomic<int> wrong{0};
  for (int i = 0; i < 6; ++i)
    askers.emplace_back([&, i] {
      // Odd askers call Prepare first and even ones go straight to GetSamples, so both entry
      // points compete for the one render.
      if (i % 2) clip->Prepare();
      const auto& pcm = clip->GetSamples();
      // Size and both ends are checked, so an asker that was handed a half-filled buffer is
      // counted.
      if (pcm.size() != 800 || pcm.front() != 7 || pcm.back() != 7) ++wrong;
    });
  // The threads refer to clip and wrong on this stack, so they are joined before the counters are
  // read and the test returns.
  for (auto& t : askers) t.join();
  EXPECT_EQ(renders.load(), 1);
  EXPECT_EQ(wrong.load(), 0);
}

TEST(AudioClip, DeferredSamplesKeepThePromisedLength) {
  // A renderer that makes more or fewer samples than announced must not
  // change a length players already used.
  for (size_t made : {size_t{0}, size_t{50}, size_t{150}}) {
    // 100 samples at 1000 per second are promised, while the renderer makes 0, 50 or 150. The clip
    // must fill up the first two and cut the third.
    AudioClip clip("Odd", 1000, 100, [made] { return std::vector<int16_t>(made, 3); });
    EXPECT_EQ(clip.GetSamples().size(), 100u) << made;
    EXPECT_FLOAT_EQ(clip.GetLength(), 0.1f) << made;
    // The rendered samples stay at the front and the filling goes behind them; with none made
    // there is no 3 to find.
    if (made > 0) {
      EXPECT_EQ(clip.GetSamples().front(), 3) << made;
    }
  }
}
