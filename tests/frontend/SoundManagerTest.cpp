// The sound manager on a headless engine: the first one survives scene
// loads, later copies destroy themselves, names are looked up exactly.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "frontend/SoundManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"

using namespace bw;

namespace {

// Tests the sound manager through two scenes, one holding a manager with four rows and one holding
// none. The fixture loads the first before each test, and Manager() then reads the shared instance
// pointer. The tests call the manager by sound name and look at the result on the player that each
// row holds in its source.
ClipPtr Tone(const std::string& name, float seconds) {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * 8000));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.3));
  return std::make_shared<AudioClip>(name, 8000, std::move(pcm));
}

// "MenuBG" has a volume of its own and "Button" does not loop, so settings that were not copied
// from the row show up. The two "Twin" rows differ only in their clips and test duplicate names.
std::vector<Sound> Rows() {
  return {
      {"MenuBG", Tone("MenuBG", 1.f), 0.5f, 1.f, true, {}},
      {"Button", Tone("Button", 0.05f), 1.f, 1.f, false, {}},
      {"Twin", Tone("TwinA", 1.f), 1.f, 1.f, true, {}},
      {"Twin", Tone("TwinB", 1.f), 1.f, 1.f, true, {}},
  };
}

// Scene "Menu": one object with a sound manager holding the rows above.
void BuildMenu(Engine& e) {
  GameObject& o = e.CreateObject("SoundManager");
  // The scope lasts to the end of the function, so the component is both added and given its rows
  // inside it.
  Engine::ConstructionScope scope(e);
  o.AddComponent<SoundManager>().sounds = Rows();
}

struct SoundManagerTest : ::testing::Test {
  static void SetUpTestSuite() {
    Engine::RegisterScene("SoundTestMenu", &BuildMenu);
    Engine::RegisterScene("SoundTestOther", [](Engine& e) { e.CreateObject("Empty"); });
  }
  void SetUp() override { ASSERT_TRUE(engine.LoadSceneNow("SoundTestMenu")); }
  SoundManager& Manager() { return *SoundManager::instance; }
  Engine engine;
};

}  // namespace

TEST_F(SoundManagerTest, EachRowGetsItsOwnPlayerSetUpFromTheRow) {
  SoundManager& m = Manager();
  ASSERT_EQ(m.sounds.size(), 4u);
  EXPECT_EQ(m.gameObject().GetComponents<SoundPlayer>().size(), 4u);
  for (const Sound& s : m.sounds) {
    ASSERT_TRUE(s.source) << s.name;
    EXPECT_EQ(s.source->GetClip(), s.clip);
    EXPECT_FLOAT_EQ(s.source->GetVolume(), s.volume);
    EXPECT_EQ(s.source->GetLoop(), s.loop);
  }
  EXPECT_TRUE(m.gameObject().keptAcrossLoads());
  // What the automation driver's inspect shows of the table.
  EXPECT_EQ(ValueToString(SoundManager::StaticInfo().FindField("sounds")->get(&m)), "[MenuBG, Button, Twin, Twin]");
}

TEST_F(SoundManagerTest, SecondManagerInALaterSceneDestroysItselfAndTheFirstKeepsPlaying) {
  SoundManager* first = &Manager();
  first->Play("MenuBG");
  // This scene has no manager, so the first one must survive here on its own before a second copy
  // appears.
  ASSERT_TRUE(engine.LoadSceneNow("SoundTestOther"));
  ASSERT_TRUE(engine.LoadSceneNow("SoundTestMenu"));
  engine.Step(1);
  EXPECT_EQ(SoundManager::instance.get(), first);
  // Counted after one frame, by which time the newcomer's object must be gone.
  EXPECT_EQ(engine.FindAll("SoundManager").size(), 1u);
  EXPECT_TRUE(first->sounds[0].source->IsPlaying());
}

TEST_F(SoundManagerTest, FirstRowWithANameIsTheOnlyOneUsed) {
  SoundManager& m = Manager();
  Sound& a = m.sounds[2];
  Sound& b = m.sounds[3];
  m.Play("Twin");
  m.Pitch("Twin", 1.5f);
  EXPECT_TRUE(a.source->IsPlaying());
  EXPECT_FALSE(b.source->IsPlaying());
  EXPECT_FLOAT_EQ(a.source->GetPitch(), 1.5f);
  EXPECT_FLOAT_EQ(b.source->GetPitch(), 1.f);
  // The second twin is started by hand so that a Stop reaching both rows would be noticed.
  b.source->Play();
  m.Stop("Twin");
  EXPECT_FALSE(a.source->IsPlaying());
  EXPECT_TRUE(b.source->IsPlaying());
}

TEST_F(SoundManagerTest, UnknownNameWarnsOnPlayOnlyAndNothingPlays) {
  SoundManager& m = Manager();
  int mark = Log::Count();
  m.Play("Horn");
  m.Stop("Horn");
  m.Pitch("Horn", 2.f);
  m.Play("button");  // names are case-sensitive
  auto lines = Log::Since(mark);
  // Four calls with unknown names give two lines, one for each Play; Stop and Pitch stay silent.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "No Sound Found WithHorn");
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "No Sound Found Withbutton");
  for (const Sound& s : m.sounds) EXPECT_FALSE(s.source->IsPlaying()) << s.name;
}

TEST_F(SoundManagerTest, PlayRestartsAPlayingSoundFromItsBeginning) {
  SoundPlayer& p = *Manager().sounds[0].source;
  Manager().Play("MenuBG");
  // The mixer moves the sound on in real time; wait until it has.
  for (int i = 0; i < 300 && p.GetTime() < 0.2f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(p.GetTime(), 0.2f);
  Manager().Play("MenuBG");
  EXPECT_TRUE(p.IsPlaying());
  // A sound that merely carried on would stand at 0.2 or later, so a time below 0.1 shows a
  // restart.
  EXPECT_LT(p.GetTime(), 0.1f);
}
