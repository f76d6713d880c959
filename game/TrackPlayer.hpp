#pragma once
// Holds the riding controls for a level run, one physics step at a time:
// either from a recorded track, or from the riding bot while recording one.
// It goes through the level controller's button operations, the same path a
// player's touches take. Made with Create before the game scene loads: its
// step then comes before every step of the scene (the run clock reads each
// step's controls as a player's touches leave them) and of the bike.
#include <cstdint>
#include <vector>

#include "game/InputTrack.hpp"
#include "game/TrackBot.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"

class TrackPlayer : public bw::Component {
  BW_CLASS(TrackPlayer)
 public:
  const InputTrack* track = nullptr;  // playing; null: the bot rides
  TrackBot bot;
  std::vector<uint8_t> recorded;      // what was held, per step
  int step = 0;                       // physics steps so far

  void OnPhysicsStep() override;

  // An object that outlasts the scene load that follows.
  static TrackPlayer& Create(bw::Engine& e);

 private:
  void Hold(uint8_t controls);
  uint8_t held_ = 0;
};
