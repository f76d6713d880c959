// What the output driver really does. The driver is fixed by the first
// call into it, so each case runs this test program again as a child with
// its own environment: the child performs one mode (below) and writes what
// it saw to a file, and the parent checks it, including the WAV file the
// wave-file driver mixed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "frontend/SoundManager.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/WavFile.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"

extern char** environ;

using namespace bw;
using json = nlohmann::json;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

json LogTexts(int mark) {
  json lines = json::array();
  for (const LogLine& l : Log::Since(mark)) lines.push_back(l.text);
  return lines;
}

SoundManager& MakeManager(Engine& engine, std::vector<Sound> rows) {
  GameObject& o = engine.CreateObject("SoundManager");
  SoundManager* m = nullptr;
  {
    Engine::ConstructionScope scope(engine);
    m = &o.AddComponent<SoundManager>();
    m->sounds = std::move(rows);
  }
  return *m;
}

// ---- child side

json RunMode(const std::string& mode) {
  int mark = Log::Count();
  json out;
  if (mode == "open") {
    out["open"] = AudioDevice::Open();
    out["fallback"] = AudioDevice::IsFallback();
    out["drivers"] = std::getenv("ALSOFT_DRIVERS") ? std::getenv("ALSOFT_DRIVERS") : "";
  } else if (mode == "missing") {
    // No output at all: the game goes on and players keep their state.
    Engine engine;
    std::vector<int16_t> pcm(8000, 1000);
    SoundManager& m =
        MakeManager(engine, {{"Loop", std::make_shared<AudioClip>("Loop", 8000, pcm), 1.f, 1.f, true, {}}});
    m.Play("Loop");
    engine.Step(3);
    out["playing"] = m.sounds[0].source->IsPlaying();
    m.Stop("Loop");
    out["stopped"] = !m.sounds[0].source->IsPlaying();
    out["open"] = AudioDevice::IsOpen();
  } else if (mode == "crash") {
    // The crash effects (both cries) start together with the failure music,
    // over the level music and the engine, which keep on when a save-me is offered.
    Engine engine;
    SoundManager& m = MakeManager(engine, SoundManager::LoadDefaultBank());
    out["open"] = AudioDevice::Open();
    for (const char* name : {"InGame3", "EngineSound"}) m.Play(name);
    Sleep(300);
    for (const char* name : {"BodyFall", "HeadChop", "GhostDeath1", "GhostDeath2", "LevelFailedBG", "LevelFailedFX"})
      m.Play(name);
    Sleep(1500);
    AudioDevice::Close();
  } else if (mode == "handover") {
    // Every sound of the shipped bank played once: what went to the
    // driver's buffer is no longer held here, and asked for again it reads
    // as the same samples.
    Engine engine;
    SoundManager& m = MakeManager(engine, SoundManager::LoadDefaultBank());
    out["open"] = AudioDevice::Open();
    std::map<const AudioClip*, std::vector<int16_t>> rendered;
    size_t samples = 0;
    for (const Sound& row : m.sounds)
      if (!rendered.count(row.clip.get())) {
        rendered[row.clip.get()] = row.clip->GetSamples();
        samples += row.clip->GetSampleCount();
      }
    size_t heldBefore = 0, heldAfter = 0;
    for (const auto& [clip, pcm] : rendered) heldBefore += clip->GetResidentBytes();
    for (const Sound& row : m.sounds) m.Play(row.name);
    engine.Step(1);
    for (const Sound& row : m.sounds) m.Stop(row.name);
    int same = 0;
    for (const auto& [clip, pcm] : rendered) heldAfter += clip->GetResidentBytes();
    for (const auto& [clip, pcm] : rendered) same += clip->GetSamples() == pcm;
    out["clips"] = rendered.size();
    out["pcmBytes"] = samples * sizeof(int16_t);
    out["heldBefore"] = heldBefore;
    out["heldAfter"] = heldAfter;
    out["same"] = same;
    AudioDevice::Close();
  } else if (mode == "wave") {
    Engine engine;
    SoundManager& m = MakeManager(engine, SoundManager::LoadDefaultBank());
    auto opening = Clock::now();
    out["open"] = AudioDevice::Open();
    auto t0 = Clock::now();
    m.Play("Button");
    out["firstPlay"] = Since(opening);  // the output runs from its opening on
    Sleep(700);
    out["loopStart"] = Since(t0);
    m.Play("EngineSound");
    Sleep(1000);
    out["loopStop"] = Since(t0);
    m.Stop("EngineSound");
    Sleep(700);
    out["end"] = Since(t0);
    AudioDevice::Close();
  }
  out["log"] = LogTexts(mark);
  return out;
}

class ChildMode : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* mode = std::getenv("BW_AUDIO_CHILD");
    const char* file = std::getenv("BW_AUDIO_CHILD_OUT");
    if (!mode || !file) return;
    json out = RunMode(mode);
    std::ofstream(file) << out.dump();
    std::_Exit(0);
  }
};
[[maybe_unused]] ::testing::Environment* const kChildMode = ::testing::AddGlobalTestEnvironment(new ChildMode);

// ---- parent side

std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("bw-audio-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs this program again in `mode`; `env` sets (or, with nullopt, removes) variables.
json RunChild(const std::string& mode, const std::map<std::string, std::optional<std::string>>& env) {
  auto outFile = TempDir() / (mode + ".json");
  std::filesystem::remove(outFile);
  std::map<std::string, std::optional<std::string>> all = env;
  all["BW_AUDIO_CHILD"] = mode;
  all["BW_AUDIO_CHILD_OUT"] = outFile.string();
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (!all.count(v.substr(0, v.find('=')))) vars.push_back(v);
  }
  for (auto& [k, v] : all)
    if (v) vars.push_back(k + "=" + *v);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();

  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), filter.data(), nullptr};
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    execve("/proc/self/exe", argv.data(), envp.data());
    std::_Exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << mode << " status " << status;
  std::ifstream in(outFile);
  if (!in) return json::object();
  return json::parse(in, nullptr, false);
}

// The file cut into runs of sound and of silence, in 10 ms blocks. The
// driver mixes in bursts when its thread wakes late, so where a run starts
// may shift by that lateness; which runs there are does not.
struct SoundRun {
  bool loud;
  double seconds;
  float rms;
};

std::vector<SoundRun> CutIntoRuns(const WavData& wav, const std::vector<float>& mono) {
  const size_t block = static_cast<size_t>(wav.sampleRate / 100);
  std::vector<SoundRun> runs;
  double squares = 0;
  size_t count = 0;
  for (size_t at = 0; at + block <= mono.size(); at += block) {
    float peak = 0;
    double sq = 0;
    for (size_t i = at; i < at + block; ++i) {
      peak = std::max(peak, std::fabs(mono[i]));
      sq += mono[i] * mono[i];
    }
    bool loud = peak > 1e-4f;
    if (runs.empty() || runs.back().loud != loud) {
      runs.push_back({loud, 0, 0});
      squares = 0;
      count = 0;
    }
    runs.back().seconds += 0.01;
    squares += sq;
    count += block;
    runs.back().rms = static_cast<float>(std::sqrt(squares / count));
  }
  return runs;
}

}  // namespace

TEST(OutputBackend, WithoutADriverChoiceTheDefaultOrTheNullOutputOpens) {
  json out = RunChild("open", {{"ALSOFT_DRIVERS", std::nullopt}, {"ALSOFT_CONF", std::nullopt}});
  ASSERT_TRUE(out.is_object());
  EXPECT_TRUE(out["open"].get<bool>()) << out.dump();
  // On a machine without a sound card the null output is chosen, and said once.
  if (out["fallback"].get<bool>()) {
    EXPECT_EQ(out["drivers"], "null");
    ASSERT_EQ(out["log"].size(), 1u) << out.dump();
    EXPECT_NE(out["log"][0].get<std::string>().find("null output"), std::string::npos);
  }
}

TEST(OutputBackend, NoOutputAtAllLogsOnceAndPlayersAreSilentNoOps) {
  json out = RunChild("missing", {{"ALSOFT_DRIVERS", "no-such-driver"}, {"ALSOFT_CONF", std::nullopt}});
  ASSERT_TRUE(out.is_object());
  EXPECT_FALSE(out["open"].get<bool>());
  EXPECT_TRUE(out["playing"].get<bool>());
  EXPECT_TRUE(out["stopped"].get<bool>());
  ASSERT_EQ(out["log"].size(), 1u) << out.dump();
  EXPECT_NE(out["log"][0].get<std::string>().find("without sound"), std::string::npos);
}

TEST(OutputBackend, WaveFileHearsTheButtonAndSilenceAfterAStoppedLoop) {
  auto dir = TempDir();
  auto wavPath = dir / "heard.wav";
  auto conf = dir / "wave.conf";
  std::filesystem::remove(wavPath);
  std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wavPath.string() << "\n";
  json out = RunChild("wave", {{"ALSOFT_DRIVERS", std::nullopt}, {"ALSOFT_CONF", conf.string()}});
  ASSERT_TRUE(out.is_object());
  ASSERT_TRUE(out["open"].get<bool>()) << out.dump();

  auto wav = WavFile::Read(wavPath.string());
  ASSERT_TRUE(wav);
  std::vector<float> mono = wav->Mono();
  const double loopStart = out["loopStart"], loopStop = out["loopStop"], end = out["end"];
  std::vector<SoundRun> runs = CutIntoRuns(*wav, mono);
  // The output runs from its opening, a moment before the first play
  // reaches it (longer in a sanitizer build, where the opening is slow).
  const double firstPlay = out.value("firstPlay", 0.0);
  if (runs.size() > 1 && !runs[0].loud && runs[0].seconds < 0.2 + firstPlay) runs.erase(runs.begin());
  // A loaded machine can starve the writer for a moment inside the loop: a
  // gap of a few blocks between two loud runs is one sound.
  for (size_t i = 1; i + 1 < runs.size();) {
    if (!runs[i].loud && runs[i].seconds <= 0.05 && runs[i - 1].loud && runs[i + 1].loud) {
      runs[i - 1].seconds += runs[i].seconds + runs[i + 1].seconds;
      runs[i - 1].rms = std::max(runs[i - 1].rms, runs[i + 1].rms);
      runs.erase(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(i) + 2);
    } else {
      ++i;
    }
  }
  std::string shape;
  for (const SoundRun& r : runs) shape += (r.loud ? "sound " : "silence ") + std::to_string(r.seconds) + " s, ";
  SCOPED_TRACE(shape);

  // A click, silence once it is over, the engine while it ran, then silence.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_TRUE(runs[0].loud);
  EXPECT_LE(runs[0].seconds, 0.2);
  EXPECT_GT(runs[0].rms, 0.02f);
  EXPECT_GE(runs[1].seconds, (loopStart - 0.2) * 0.5);
  EXPECT_TRUE(runs[2].loud);
  EXPECT_NEAR(runs[2].seconds, loopStop - loopStart, 0.4);
  EXPECT_GT(runs[2].rms, 0.02f);
  EXPECT_GE(runs[3].seconds, (end - loopStop) * 0.5);
  if (!std::getenv("BW_KEEP_WAV")) std::filesystem::remove_all(dir);
}

// A sound bank's memory: 16-bit mono, each rendered sound held once, and a
// sound that played held by the driver alone (not also as a copy here).
TEST(OutputBackend, PlayedSoundsAreHeldOnceByTheDriver) {
  json out = RunChild("handover", {{"ALSOFT_DRIVERS", "null"}, {"ALSOFT_CONF", std::nullopt}});
  ASSERT_TRUE(out.is_object());
  ASSERT_TRUE(out["open"].get<bool>()) << out.dump();
  const size_t clips = out["clips"], pcm = out["pcmBytes"];
  EXPECT_GT(clips, 10u);
  // Rendered, the bank is its samples at two bytes each and not much more.
  EXPECT_LE(out["heldBefore"].get<size_t>(), pcm + clips * 64) << out.dump();
  EXPECT_GE(out["heldBefore"].get<size_t>(), pcm);
  EXPECT_EQ(out["heldAfter"].get<size_t>(), 0u) << out.dump();
  EXPECT_EQ(out["same"].get<size_t>(), clips);
}

// Every sound of a crash at once, mixed by the driver into a WAV file of
// floating-point samples: the mix stays below full scale, and is not silence.
TEST(OutputBackend, ACrashMixStaysWithinFullScale) {
  auto dir = TempDir();
  auto wavPath = dir / "crash.wav";
  auto conf = dir / "crash.conf";
  std::filesystem::remove(wavPath);
  std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=float32\n[wave]\nfile=" << wavPath.string() << "\n";
  json out = RunChild("crash", {{"ALSOFT_DRIVERS", std::nullopt}, {"ALSOFT_CONF", conf.string()}});
  ASSERT_TRUE(out.is_object());
  ASSERT_TRUE(out["open"].get<bool>()) << out.dump();
  auto wav = WavFile::Read(wavPath.string());
  ASSERT_TRUE(wav);
  float peak = 0;
  for (float v : wav->samples) peak = std::max(peak, std::fabs(v));
  // The driver clamps what goes over, so a clipped sample sits at full scale.
  EXPECT_LT(peak, 0.999f) << "clipped: " << 20 * std::log10(peak) << " dBFS";
  EXPECT_GT(peak, 0.25f);
  if (!std::getenv("BW_KEEP_WAV")) std::filesystem::remove_all(dir);
}
