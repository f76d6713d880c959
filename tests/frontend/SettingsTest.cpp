// The audio switches: stored values, what the settings page shows, and
// which sound requests reach the sound manager, on a headless engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/Settings.hpp"
#include "frontend/SoundManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/prefs/Prefs.hpp"
#include "platform/ui/Text.hpp"

using namespace bw;

namespace {

// The tests compare label colours for equality, so these must match byte for byte what the
// settings code gives an ON label (green) and an OFF label (white).
const Color kGreen = Color::FromBytes(25, 94, 8, 255);
const Color kWhite = Color::FromBytes(255, 255, 255, 255);

// Builds the tone in memory, so no sound file is needed. A step of 0.2 radians makes a wave of
// about 31 samples, roughly 255 Hz at 8000 samples a second, and the peak of 6000 stays well
// inside int16_t.
ClipPtr Clip(const std::string& name) {
  std::vector<int16_t> pcm(16000);  // two seconds: still playing when looked at
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(6000 * std::sin(i * 0.2));
  return std::make_shared<AudioClip>(name, 8000, std::move(pcm));
}

// The names are the ones the tests ask for; a name left out here makes Player() throw.
std::vector<Sound> Rows() {
  std::vector<Sound> rows;
  for (const char* name : {"MenuBG", "InGame1", "InGame2", "InGame3", "InGame4", "EngineSound"})
    rows.push_back({name, Clip(name), 1.f, 1.f, true, {}});
  rows.push_back({"Button", Clip("Button"), 1.f, 1.f, false, {}});
  return rows;
}

// A switch button: an image with its label on a child object.
Image& SwitchButton(Engine& e, const std::string& name, Transform* page) {
  GameObject& button = e.CreateObject(name, page);
  Image& image = button.AddComponent<Image>();
  // The starting text is neither ON nor OFF, so a label check passes only once the settings code
  // has written the label.
  e.CreateObject("Label", &button.transform()).AddComponent<Text>().SetText("?");
  return image;
}

// The same small scene serves as "Menu" and as "InGame": a sound manager,
// the settings, and their hidden page with its two switches.
void BuildScene(Engine& e) {
  e.CreateObject("SoundManager").AddComponent<SoundManager>().sounds = Rows();
  Settings& s = e.CreateObject("Settings").AddComponent<Settings>();
  GameObject& page = e.CreateObject("settingsPage");
  s.onImage = "switch_on";
  s.offImage = "switch_off";
  s.musicImg = &SwitchButton(e, "musicBtn", &page.transform());
  s.soundImg = &SwitchButton(e, "soundBtn", &page.transform());
  // The page stays hidden throughout these tests, so the switches must be kept up to date even
  // while nobody sees them.
  page.SetActive(false);
}

// Each test gets a new fixture and so a new engine, but the stored preferences and the static
// hooks of Settings outlive both and have to be reset by hand.
struct SettingsTest : ::testing::Test {
  static void SetUpTestSuite() {
    // This test program has no other use for the game's real scenes.
    Engine::RegisterScene("Menu", &BuildScene);
    Engine::RegisterScene("InGame", &BuildScene);
  }
  void SetUp() override {
    // An empty store makes the first load of each test a first run, with both switches on.
    Prefs::DeleteAll();
    Settings::levelMusicIndex = nullptr;
  }
  void TearDown() override { Settings::levelMusicIndex = nullptr; }

  // Both S() and Player() go through static instances that the scene's objects provide, so a test
  // calls Load before either of them.
  void Load(const std::string& scene) {
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    engine.Step(1);
  }
  Settings& S() { return *Settings::instance; }
  // Returns the player of the first row with that name. An unknown name throws, which fails the
  // test with the name in the message.
  SoundPlayer& Player(const std::string& name) {
    for (Sound& s : SoundManager::instance->sounds)
      if (s.name == name) return *s.source;
    throw std::runtime_error("no row " + name);
  }
  // The true argument takes inactive objects into the search, which is needed because the label
  // sits under the hidden page.
  Text& Label(Image& image) { return *image.gameObject().GetComponentInChildren<Text>(true); }

  Engine engine;
};

}  // namespace

TEST_F(SettingsTest, FirstRunTurnsBothSwitchesOnAndShowsThemGreen) {
  Load("Menu");
  EXPECT_EQ(Prefs::GetInt("OneTimeCheck"), 1);
  EXPECT_EQ(Prefs::GetInt("Audiomusic"), 1);
  EXPECT_EQ(Prefs::GetInt("Audiosound"), 1);
  for (Image* image : {S().musicImg.get(), S().soundImg.get()}) {
    EXPECT_EQ(image->sprite, "switch_on");
    EXPECT_EQ(Label(*image).GetText(), "ON");
    EXPECT_EQ(Label(*image).color, kGreen);
  }

  // Later runs keep what the player chose.
  Settings::SetAudio("music", 0);
  // Loading another scene over the same store stands in for a later run. If the first-run defaults
  // were written again, the music switch would read 1 here instead of 0.
  Load("InGame");
  EXPECT_EQ(Prefs::GetInt("Audiomusic"), 0);
  EXPECT_EQ(S().musicImg->sprite, "switch_off");
  EXPECT_EQ(Label(*S().musicImg).GetText(), "OFF");
  EXPECT_EQ(Label(*S().musicImg).color, kWhite);
  EXPECT_EQ(Label(*S().soundImg).GetText(), "ON");
}

TEST_F(SettingsTest, SwitchesDecideWhichRequestsReachTheManager) {
  struct Case {
    bool music, sound;    // stored switches
    const char* request;  // "MusicPlay", "ButtonPlay" or "MusicStop"
    const char* name;
    bool wasPlaying, playingAfter;
  };
  // Paired rows flip the switches to show which one counts: MusicPlay obeys only music, ButtonPlay
  // obeys only sound, and MusicStop works with either off. The last two rows show that MusicStop
  // also stops a sound that is not music, with both switches on or both off.
  const std::vector<Case> cases = {
      {true, false, "MusicPlay", "MenuBG", false, true},  {false, true, "MusicPlay", "MenuBG", false, false},
      {true, false, "MusicStop", "MenuBG", true, false},  {false, true, "MusicStop", "MenuBG", true, false},
      {false, true, "ButtonPlay", "Button", false, true}, {true, false, "ButtonPlay", "Button", false, false},
      {true, true, "MusicStop", "Button", true, false},   {false, false, "MusicStop", "Button", true, false},
  };
  Load("Menu");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.request) + " " + c.name + " music " + (c.music ? "on" : "off") + " sound " +
                 (c.sound ? "on" : "off"));
    // All cases share one loaded scene, so each sets both switches and the player's state afresh
    // and does not depend on the case before it.
    Settings::SetAudio("music", c.music);
    Settings::SetAudio("sound", c.sound);
    SoundPlayer& p = Player(c.name);
    // The player is driven directly, because a request through Settings could be refused by the
    // very switches under test.
    if (c.wasPlaying)
      p.Play();
    else
      p.Stop();
    std::string request = c.request;
    if (request == "MusicPlay")
      S().MusicPlay(c.name);
    else if (request == "ButtonPlay")
      S().ButtonPlay(c.name);
    else
      S().MusicStop(c.name);
    // The engine is not stepped after the request, so the effect must be immediate.
    EXPECT_EQ(p.IsPlaying(), c.playingAfter);
  }
}

TEST_F(SettingsTest, MusicSwitchInTheMenuStopsAndStartsTheMenuMusic) {
  Load("Menu");
  S().MusicPlay("MenuBG");
  ASSERT_TRUE(Player("MenuBG").IsPlaying());

  S().OnBtnClick("music");
  EXPECT_FALSE(Player("MenuBG").IsPlaying());
  EXPECT_FALSE(Settings::GetAudio("music"));
  EXPECT_EQ(S().musicImg->sprite, "switch_off");
  EXPECT_EQ(Label(*S().musicImg).GetText(), "OFF");
  EXPECT_EQ(Label(*S().musicImg).color, kWhite);

  // Off: later plays do nothing, stops still stop.
  S().MusicPlay("InGame2");
  EXPECT_FALSE(Player("InGame2").IsPlaying());
  // Started on the player itself, since MusicPlay would do nothing while the music is off.
  Player("InGame1").Play();
  S().MusicStop("InGame1");
  EXPECT_FALSE(Player("InGame1").IsPlaying());

  // Nothing asks for MenuBG again: switching the music back on must itself pick and start the
  // menu's track.
  S().OnBtnClick("music");
  EXPECT_TRUE(Player("MenuBG").IsPlaying());
  EXPECT_EQ(Label(*S().musicImg).GetText(), "ON");
  EXPECT_EQ(Label(*S().musicImg).color, kGreen);
}

// In a level the music switch follows the level's music, and the sound
// switch the engine's note (heard with the music off), but only while a
// bike rides.
TEST_F(SettingsTest, InTheLevelMusicFollowsTheMusicSwitchAndTheEngineTheSoundSwitch) {
  Load("InGame");
  // Index 3 selects the row "InGame3"; the checks on InGame1 and MenuBG below show that no other
  // track is started instead.
  Settings::levelMusicIndex = [] { return 3; };
  bool riding = true;
  // The hook captures riding by reference, so changing the variable later changes what Settings is
  // told.
  Settings::engineRunning = [&riding] { return riding; };
  // Both switches start off, so the first click on either turns it on.
  Settings::SetAudio("music", 0);
  Settings::SetAudio("sound", 0);

  S().OnBtnClick("music");
  EXPECT_TRUE(Player("InGame3").IsPlaying());
  EXPECT_FALSE(Player("EngineSound").IsPlaying());
  EXPECT_FALSE(Player("InGame1").IsPlaying());
  EXPECT_FALSE(Player("MenuBG").IsPlaying());
  S().OnBtnClick("music");
  EXPECT_FALSE(Player("InGame3").IsPlaying());

  // The second music click left the music off, so the engine's note is heard here on the sound
  // switch alone.
  S().OnBtnClick("sound");
  EXPECT_TRUE(Player("EngineSound").IsPlaying());
  EXPECT_FALSE(Player("InGame3").IsPlaying());
  S().OnBtnClick("sound");
  EXPECT_FALSE(Player("EngineSound").IsPlaying());

  // Two clicks have left the sound off, so the next one turns it on. The engine's silence then
  // comes from the hook answering false, not from the switch.
  riding = false;  // crashed or finished: the engine stays off
  S().OnBtnClick("sound");
  EXPECT_FALSE(Player("EngineSound").IsPlaying());
  // Cleared before riding goes out of scope, since a later call would read a dead variable.
  Settings::engineRunning = nullptr;
  Settings::levelMusicIndex = nullptr;
}

TEST_F(SettingsTest, SoundSwitchLeavesPlayingSoundsAloneAndOtherNamesDoNothing) {
  Load("Menu");
  S().MusicPlay("MenuBG");
  S().ButtonPlay("Button");
  S().OnBtnClick("sound");
  EXPECT_FALSE(Settings::GetAudio("sound"));
  EXPECT_EQ(Label(*S().soundImg).GetText(), "OFF");
  EXPECT_EQ(S().soundImg->sprite, "switch_off");
  EXPECT_TRUE(Player("Button").IsPlaying());
  EXPECT_TRUE(Player("MenuBG").IsPlaying());
  EXPECT_EQ(Label(*S().musicImg).GetText(), "ON");

  // The count reveals a new key stored for the unknown name; it would miss a changed value, so
  // both real switches are read as well.
  const auto before = Prefs::All().size();
  S().OnBtnClick("volume");
  S().SwitchCheck("volume");
  EXPECT_EQ(Prefs::All().size(), before);
  EXPECT_TRUE(Settings::GetAudio("music"));
  EXPECT_FALSE(Settings::GetAudio("sound"));
}
