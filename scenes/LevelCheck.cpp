/*
 * Steps a fresh engine through the InGame scene until the bike finishes, crashes, stalls or runs
 * out of time, then reports how the ride ended together with the inputs held. The public rides are
 * thin fronts for Run: Play feeds it a track, Record a bot, and the probes differ in how they set
 * up one or the other. Verify replays a stored track and compares the result with what was saved
 * beside it. Rides share GameManager::instance and the stored game data, so they have to run one
 * after another.
 */
#include "scenes/LevelCheck.hpp"

#include <algorithm>

#include "progress/GameData.hpp"
#include "game/GameManager.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/RunSetup.hpp"
#include "game/TrackPlayer.hpp"
#include "platform/core/Engine.hpp"

namespace {
constexpr float kFrame = 1.f / 60.f;  // the driver's and the window's frame
// Tried left to right, not in rising order: 13 and 14 are reached once the six slower caps have
// failed, so reordering can change which ride is returned.
constexpr float kSpeedCaps[] = {12, 10, 9, 11, 8, 7, 13, 14};  // m/s; the first that finishes wins
}  // namespace

LevelCheck::Outcome LevelCheck::Run(int level, int bike, int ghost, const InputTrack* track, const TrackBot& bot) {
  GameData::SetFirstTimeDone();
  // Each run rides alone: no shadow of an earlier one.
  GameData::SetBestRun(level, "");

  Outcome out;
  bw::Engine engine;
  TrackPlayer* player = &TrackPlayer::Create(engine);
  player->track = track;
  player->bot = bot;
  // The request has to go in before the load, as the scene picks it up while it is built. If the
  // load fails, the caller gets an Outcome with no flag set and zero steps.
  RunRequest::Ask(engine, {level, bike, ghost});
  if (!engine.LoadSceneNow("InGame")) return out;
  auto frame = [&]() -> bw::RigidBody* {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->playercontroller ? gm->playercontroller->body.get() : nullptr;
  };
  // The scene's level run owns the run's state; each run here is a new one.
  GameManager* gm = GameManager::instance.get();
  if (!gm) return out;
  const RunState& run = gm->runState;
  const int maxFrames = static_cast<int>(kTimeLimit / kFrame), stallFrames = static_cast<int>(kStallTime / kFrame);
  float bestX = -1e9f;
  int lastProgress = 0;
  for (int f = 0; f < maxFrames; ++f) {
    engine.Frame(kFrame);
    if (watch && GameManager::instance && GameManager::instance->playercontroller)
      watch(*GameManager::instance->playercontroller, f);
    if (run.finish) {
      out.finished = true;
      break;
    }
    if (run.crash) {
      out.crashed = true;
      break;
    }
    // Progress counts in strides of more than 1 m: with bestX at 20, reaching 20.9 leaves the
    // stall clock running and 21.1 restarts it. Rolling back does not count.
    if (bw::RigidBody* b = frame(); b && b->position().x > bestX + 1.f) {
      bestX = b->position().x;
      lastProgress = f;
    }
    if (f - lastProgress > stallFrames) {
      out.stalled = true;
      break;
    }
  }
  out.steps = player->step;
  out.score = run.score;
  if (bw::RigidBody* b = frame()) out.x = b->position().x;
  out.track.steps = player->recorded;
  if (out.finished) {
    // The run-out: the bike rolls on uncontrolled until the completion page.
    const float finishY = frame() ? frame()->position().y : 0.f;
    float lowest = finishY;
    for (int f = 0, n = static_cast<int>(kRunOut / kFrame); f < n; ++f) {
      engine.Frame(kFrame);
      if (bw::RigidBody* b = frame()) lowest = std::min(lowest, b->position().y);
    }
    // The 1.5 m allows for dips in the ground: with the finish at height 4, a lowest point of 2.6
    // is still calm and 2.4 is not.
    out.calm = !run.crash && lowest > finishY - 1.5f;
    if (bw::RigidBody* b = frame()) out.endSpeed = b->velocity().Length();
    out.track.steps.resize(static_cast<size_t>(out.steps));
  }
  out.track.level = level;
  out.track.bike = bike;
  out.track.ghost = ghost;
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

LevelCheck::Outcome LevelCheck::RecordBest(int level, int bike, int ghost) {
  Outcome best;
  for (float cap : kSpeedCaps) {
    TrackBot bot;
    bot.maxSpeed = cap;
    Outcome o = Record(level, bot, bike, ghost);
    if (o.finished) return o;
    // With no finisher, the ride that lasted the most steps is kept; AtEveryCap ranks by distance
    // instead.
    if (o.steps > best.steps) best = std::move(o);
  }
  return best;
}

LevelCheck::Outcome LevelCheck::HoldGas(int level, int bike) {
  InputTrack gas;
  gas.level = level;
  gas.bike = bike;
  // One entry per physics step for the whole time limit, so the gas is not released before the run
  // ends: about 9000 entries at 0.02 s a step.
  gas.steps.assign(static_cast<size_t>(kTimeLimit / bw::Engine::kFixedStep), InputTrack::kAccelerate);
  return Play(gas);
}

LevelCheck::Outcome LevelCheck::AtEveryCap(int level, int bike, const TrackBot& like) {
  Outcome best;
  // Starts far below zero so that a ride ending at a negative x still replaces the empty outcome.
  best.x = -1e9f;
  for (float cap : kSpeedCaps) {
    TrackBot bot = like;
    bot.maxSpeed = cap;
    Outcome o = Record(level, bot, bike);
    if (o.finished) return o;
    if (o.x > best.x) best = std::move(o);
  }
  return best;
}

LevelCheck::Outcome LevelCheck::NoLean(int level, int bike) {
  TrackBot bot;
  bot.lean = false;
  return AtEveryCap(level, bike, bot);
}

LevelCheck::Outcome LevelCheck::NoAirControl(int level, int bike) {
  TrackBot bot;
  bot.airControl = false;
  return AtEveryCap(level, bike, bot);
}

LevelCheck::Outcome LevelCheck::LevelInAir(int level, int bike) {
  TrackBot bot;
  bot.groundLean = false;
  bot.maxSpeed = 1e6f;  // never lets go of the throttle
  bot.beamSpeed = 0.f;  // not even before a beam
  return Record(level, bot, bike);
}

LevelCheck::Verdict LevelCheck::Verify(int level) {
  Verdict v;
  // Stale until proven otherwise: the flag is cleared in the last branch alone, when the finish
  // step and both fingerprints match.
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
  v.ride = Play(track);
  const Outcome& o = v.ride;
  v.finishes = o.finished;
  if (!o.finished) {
    v.message = std::string(o.crashed ? "crashes" : "stops") + " at step " + std::to_string(o.steps) + " of " +
                std::to_string(track.steps.size()) + "; " + why + ": record it again";
  } else if (o.steps != track.finishStep) {
    // The finish step must match exactly: a track recorded at step 1500 that now finishes at 1498
    // has finishes set but stays stale.
    v.message = "finishes at step " + std::to_string(o.steps) + ", recorded at " + std::to_string(track.finishStep) +
                "; " + why + ": record it again";
  } else if (!changed.empty()) {
    v.message = changed + " but the track still finishes as recorded: record it again to refresh it";
  } else {
    v.stale = false;
  }
  return v;
}
