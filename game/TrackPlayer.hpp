#pragma once
// Holds the riding controls for a level run, one physics step at a time:
// either from a recorded track, or from the riding bot while recording one.
// It goes through the level controller's button operations, the same path a
// player's touches take. Created before the bike, so each step's controls are
// set before the bike reads them.
#include <cstdint>
#include <vector>

#include "game/InputTrack.hpp"
#include "game/TrackBot.hpp"
#include "platform/core/Component.hpp"

class TrackPlayer : public bw::Component {
  BW_CLASS(TrackPlayer)
 public:
  const InputTrack* track = nullptr;  // playing; null: the bot rides
  TrackBot bot;
  std::vector<uint8_t> recorded;      // what was held, per step
  int step = 0;                       // physics steps so far

  void OnPhysicsStep() override;

 private:
  void Hold(uint8_t controls);
  uint8_t held_ = 0;
};
