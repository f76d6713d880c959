#pragma once
// One finished run as its shadow replays it: the held controls and the
// rider's lean pose of every physics step, from the bike's first step to the
// finish, with the fingerprints of the level file and bike templates it was
// ridden on. The simulation is deterministic, so replaying the same steps on
// the same files gives the same ride. Stored as text under the level's best
// run (GameData).
//
// The lean pose is kept because the bike moves it in its frame update, by
// the frame's length: a run ridden at the display's rate replays exactly
// only with the pose it really had at each step.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

class RunRecord {
 public:
  static constexpr float kStep = 0.02f;  // seconds per recorded step
  // A control bit beside InputTrack's: the frame update drove the lean pose
  // since the last step (it wakes the bodies it moves, even when the pose
  // stays where it is).
  static constexpr uint8_t kPoseDriven = 16;

  int level = 0;
  int bike = 1;
  int ghost = 1;
  std::string levelHash;     // of the level file
  std::string templateHash;  // of the bike and rider templates
  int score = 0;             // at the finish
  std::vector<float> splits;   // seconds at gate 1, 2, ...; 0: not passed
  bw::Vec3 end{};              // the frame's position at the finish
  std::vector<uint8_t> controls;  // per step: InputTrack control bits
  std::vector<bw::Vec3> lean;     // per step: the hips' target position
  // The step its run clock started at: its first held control, or later
  // when an ad covered the game then. Read as the first held control from
  // runs stored without it.
  int start = 0;

  int steps() const { return static_cast<int>(controls.size()); }
  float seconds() const { return steps() * kStep; }
  // Its level file and bike templates are still the ones it was ridden on.
  bool Matches() const;
  // Stamps the fingerprints of the files it is being ridden on.
  void Stamp();

  std::string ToText() const;
  // False, with `error` naming the field, for text that is not a run.
  static bool FromText(const std::string& text, RunRecord* out, std::string* error = nullptr);
};
