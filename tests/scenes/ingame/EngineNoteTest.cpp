// The engine's note follows the rear wheel and the throttle, heard through
// the real sound table in a level run.
#include "support/LevelRunFixture.hpp"

#include "frontend/SoundNames.hpp"
#include "game/EngineNote.hpp"

namespace {

struct Note {
  float pitch, volume;  // of the engine loop's player
};

Note Heard() {
  for (const Sound& s : SoundManager::instance->sounds)
    if (s.name == sound_names::kEngineSound) return {s.source->GetPitch(), s.source->GetVolume()};
  return {0, 0};
}

}  // namespace

TEST_F(LevelRun, TheEngineNoteRisesWithTheWheelAndTheThrottle) {
  Start();
  ASSERT_TRUE(SoundManager::instance);
  Seconds(0.5f);
  const Note idle = Heard();
  ASSERT_EQ(Press("GameManager.Accelerate"), "");
  Seconds(1.5f);
  const Note pulling = Heard();
  gm().StopAcceleration();
  Seconds(0.5f);
  const Note coasting = Heard();

  const EngineNote& note = *engine->FindComponent<EngineNote>();
  EXPECT_NEAR(idle.pitch, note.idlePitch, 0.05f);
  // Spinning up: higher and louder.
  EXPECT_GT(pulling.pitch, idle.pitch + 0.5f);
  EXPECT_GT(pulling.volume, idle.volume * 1.5f);
  // Off the throttle at speed: still above idle with the wheel turning, but
  // lower and quieter than pulling.
  EXPECT_GT(coasting.pitch, idle.pitch + 0.3f);
  EXPECT_LT(coasting.pitch, pulling.pitch);
  EXPECT_LT(coasting.volume, pulling.volume * 0.8f);
  EXPECT_GT(coasting.volume, idle.volume);
}
