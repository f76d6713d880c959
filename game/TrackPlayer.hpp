#pragma once
// Holds the riding controls for a level run, one physics step at a time:
// either from a recorded track, or from the riding bot while recording one.
// It holds them in the level run's control record, the one a player's
// touches and keys end in. Made with Create before the game scene loads: its
// step then comes before every step of the scene (the run clock reads each
// step's controls as a player's touches leave them) and of the bike.
#include <cstdint>
#include <memory>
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
  // Rides the track recorded beside level `level` in the live level run,
  // from its next physics step (scripts call it while the help page holds
  // the run, before the bike has moved). False, with one log line, when no
  // level run is live or the track does not load.
  static bool RideRecordedTrack(int level);

 private:
  void Hold(uint8_t controls);
  uint8_t held_ = 0;
  std::shared_ptr<const InputTrack> owned_;  // a track this player loaded itself
  bool afterBike_ = false;                   // made after the bike it rides
};
