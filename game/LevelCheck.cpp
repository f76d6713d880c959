/*
 * Plays a level frame by frame until the bike finishes, crashes or runs out of time, and packs the
 * held controls into a fresh track. Replaying and recording share one routine, given either a
 * track or a bot. Verification replays the stored track and compares the result with its
 * recording. Runs share static game state, so they must follow one another and not overlap.
 */
#include "game/LevelCheck.hpp"

#include "game/BodyTrigger.hpp"
#include "game/progress/GameData.hpp"
#include "game/GameManager.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/TrackPlayer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/prefs/Prefs.hpp"

namespace {
constexpr float kFrame = 1.f / 60.f;  // the driver's and the window's frame
constexpr float kSpeedCaps[] = {12, 10, 9, 11, 8, 7};  // m/s; the first that finishes wins
}  // namespace

LevelCheck::Outcome LevelCheck::Run(int level, int bike, int ghost, const InputTrack* track, const TrackBot& bot) {
  // The scene is loaded by name alone, so the level, bike and rider have to be stored first.
  GameData::SetLevel(level);
  GameData::SetBikeNo(bike);
  GameData::SetPlayerNo(ghost);
  bw::Prefs::SetInt("First Time", 1);

  // A run in this process must not see the end of the one before.
  BodyTrigger::finish = false;
  Motorcycle_Controller::crash = Motorcycle_Controller::crashed = false;
  Motorcycle_Controller::isControllable = true;

  Outcome out;
  bw::Engine engine;
  if (!engine.LoadSceneNow("InGame")) return out;
  TrackPlayer* player = nullptr;
  {
    bw::Engine::ConstructionScope scope(engine);
    player = &engine.CreateObject("TrackPlayer").AddComponent<TrackPlayer>();
    player->track = track;
    player->bot = bot;
  }
  // 180 s at 60 frames a second is about 10800 frames. A ride still going then ends neither
  // finished nor crashed.
  const int maxFrames = static_cast<int>(kTimeLimit / kFrame);
  for (int f = 0; f < maxFrames; ++f) {
    engine.Frame(kFrame);
    // Tested before the crash, so a frame that sets both flags counts as finished.
    if (BodyTrigger::finish) {
      out.finished = true;
      break;
    }
    if (Motorcycle_Controller::crash) {
      out.crashed = true;
      break;
    }
  }
  // Counted in physics steps, not in frames like f.
  out.steps = player->step;
  if (GameManager* gm = GameManager::instance.get())
    if (gm->playercontroller && gm->playercontroller->body) out.x = gm->playercontroller->body->position().x;
  out.score = Motorcycle_Controller::score;
  out.track.level = level;
  out.track.bike = bike;
  out.track.ghost = ghost;
  out.track.steps = player->recorded;
  // Taken from the files as they are now, even for a replay, not copied from the played track.
  out.track.levelHash = InputTrack::HashFile(LevelLibrary::PathOf(level));
  out.track.templateHash = InputTrack::HashTemplates(bike);
  out.track.finishStep = out.finished ? out.steps : -1;
  out.track.score = out.score;
  return out;
}

LevelCheck::Outcome LevelCheck::Play(const InputTrack& track) { return Run(track.level, track.bike, track.ghost, &track, {}); }

LevelCheck::Outcome LevelCheck::Record(int level, const TrackBot& bot, int bike, int ghost) {
  return Run(level, bike, ghost, nullptr, bot);
}

// Caps are tried in the order listed, 12 m/s first. If none finishes, the attempt with the most
// steps is returned, so callers must check finished.
LevelCheck::Outcome LevelCheck::RecordBest(int level, int bike, int ghost) {
  Outcome best;
  for (float cap : kSpeedCaps) {
    TrackBot bot;
    bot.maxSpeed = cap;
    Outcome o = Record(level, bot, bike, ghost);
    if (o.finished) return o;
    if (o.steps > best.steps) best = std::move(o);
  }
  return best;
}

LevelCheck::Verdict LevelCheck::Verify(int level) {
  Verdict v;
  // Stale until the last branch clears it, so the early returns need not set it.
  v.stale = true;
  InputTrack track;
  std::string error;
  if (!InputTrack::Load(InputTrack::PathOf(level), &track, &error)) {
    v.message = "no usable track (" + error + "): record it";
    return v;
  }
  if (track.level != level) {
    v.message = "the track belongs to level " + std::to_string(track.level) + ": record it again";
    return v;
  }
  std::string changed;
  if (track.levelHash != InputTrack::HashFile(LevelLibrary::PathOf(level))) changed = "the level file changed";
  else if (track.templateHash != InputTrack::HashTemplates(track.bike)) changed = "the bike or rider templates changed";
  const std::string why = changed.empty() ? "physics changed" : changed;
  // Changed files do not stop the replay, because the ride may still finish.
  Outcome o = Play(track);
  v.finishes = o.finished;
  if (!o.finished) {
    v.message = std::string(o.crashed ? "crashes" : "stops") + " at step " + std::to_string(o.steps) + " of " +
                std::to_string(track.steps.size()) + "; " + why + ": record it again";
  } else if (o.steps != track.finishStep) {
    // Reaching the finish is not enough: recorded at 900 and finishing at 901 is stale, though
    // finishes is true.
    v.message = "finishes at step " + std::to_string(o.steps) + ", recorded at " + std::to_string(track.finishStep) +
                "; " + why + ": record it again";
  } else if (!changed.empty()) {
    v.message = changed + " but the track still finishes as recorded: record it again to refresh it";
  } else {
    v.stale = false;
  }
  return v;
}
