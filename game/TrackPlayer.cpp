#include "game/TrackPlayer.hpp"

#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"

void TrackPlayer::OnPhysicsStep() {
  GameManager* gm = GameManager::instance.get();
  Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
  if (!bike) return;
  const uint8_t c = track ? track->At(static_cast<size_t>(step)) : bot.Decide(*bike);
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
  GameManager& gm = *GameManager::instance;
  const uint8_t changed = c ^ held_;
  held_ = c;
  if (changed & InputTrack::kAccelerate) (c & InputTrack::kAccelerate) ? gm.Accelerate() : gm.StopAcceleration();
  if (changed & InputTrack::kBrake) (c & InputTrack::kBrake) ? gm.StartBreak() : gm.StopBrake();
  // Releasing either lean clears the other's pose flag, so re-press what stays held.
  if (changed & (InputTrack::kLeanBack | InputTrack::kLeanForward)) {
    if (!(c & InputTrack::kLeanBack)) gm.StopLeftRot();
    if (!(c & InputTrack::kLeanForward)) gm.StopRightRot();
    if (c & InputTrack::kLeanBack) gm.LeftRot();
    if (c & InputTrack::kLeanForward) gm.RightRot();
  }
}

BW_REFLECT(TrackPlayer) { r.Field<&TrackPlayer::step>("step"); }
