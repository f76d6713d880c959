/*
 * Each physics step picks one control byte, from the track if there is one and otherwise from the
 * bot, passes it to the run's control record and appends it to recorded. RideRecordedTrack
 * attaches a player to a run that already has its bike, so that player reads the track one step
 * ahead.
 */
#include "game/TrackPlayer.hpp"

#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"

void TrackPlayer::OnPhysicsStep() {
  GameManager* gm = GameManager::instance.get();
  Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
  // A step without a run or a bike is not counted, so the track does not advance until there is a
  // bike.
  if (!bike) return;
  // A player that came after the bike runs after it in each step: it holds
  // what the bike reads in the next one (the first step's controls were held
  // when it came).
  const size_t next = static_cast<size_t>(step) + (afterBike_ ? 1 : 0);
  const uint8_t c = track ? track->At(next) : bot.Decide(*bike);
  Hold(c);
  recorded.push_back(c);
  ++step;
}

TrackPlayer& TrackPlayer::Create(bw::Engine& e) {
  bw::Engine::ConstructionScope scope(e);
  bw::GameObject& o = e.CreateObject("TrackPlayer");
  o.KeepAcrossLoads();
  return o.AddComponent<TrackPlayer>();
}

void TrackPlayer::Hold(uint8_t c) {
  // Needs a live GameManager; both callers check for one first.
  GameManager::instance->runState.controls.Hold(c, held_);
  held_ = c;
}

bool TrackPlayer::RideRecordedTrack(int level) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) {
    bw::Log::Warning("no level run to ride a recorded track in");
    return false;
  }
  auto track = std::make_shared<InputTrack>();
  std::string error;
  if (!InputTrack::Load(InputTrack::PathOf(level), track.get(), &error)) {
    bw::Log::Warning("no recorded track for level " + std::to_string(level) + ": " + error);
    return false;
  }
  auto& player = gm->gameObject().engine().CreateObject("TrackPlayer").AddComponent<TrackPlayer>();
  // Keeps the track alive, since track is only a raw pointer into it.
  player.owned_ = track;
  player.track = track.get();
  player.afterBike_ = true;
  if (gm->playercontroller) player.Hold(track->At(0));
  return true;
}

BW_REFLECT(TrackPlayer) {
  r.Field<&TrackPlayer::step>("step").Method<&TrackPlayer::RideRecordedTrack>("RideRecordedTrack");
}
