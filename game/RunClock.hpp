#pragma once
// The run clock of a level: counts the physics steps of the run from the
// first step in which the rider holds a control, and no full-screen ad
// covers the game, to the finish (seconds of game time, so a paused game
// stops it); a level start spent under an ad or before the first touch
// costs nothing. It shows the time on the HUD, shows the time at each checkpoint gate
// against the best run's time there, and at the finish keeps the best time,
// the best score and the controls of the best run (GameData).
//
// It records what the bike held at every step from the bike's first
// (RunRecord), the wait before the start included, so a new best run can be
// replayed as the level's shadow; the shadow starts where that run's clock
// started (RunRecord::start) as this run's clock starts. A run that went
// on from a gate after a crash is no ride from start to finish: its time can
// still be the best, but it leaves no shadow.
#include <string>

#include "game/RunRecord.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace bw {
class Text;
class Transform;
}  // namespace bw

class RunClock : public bw::Component {
  BW_CLASS(RunClock)
 public:
  bw::Ref<bw::Text> clockText;  // "0:23.46"
  bw::Ref<bw::Text> splitText;  // "GATE 1  0:08.42  -0.36", up for a while after a gate
  float splitShowSeconds = 3.f;  // seconds of game time
  bw::Color aheadColor{0.45f, 0.95f, 0.45f, 1};
  bw::Color behindColor{1.f, 0.45f, 0.35f, 1};
  bw::Color plainColor{1, 1, 1, 1};

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnUpdate() override;

  struct Result {
    float seconds = 0;     // this run's time
    bool newBest = false;  // it beat the stored best (or there was none)
    float best = 0;        // the best before this run; 0: none
  };
  // The finish: stops the clock and keeps what this run bettered. Only the
  // first call of a run acts; later ones return the same result.
  Result Finish(int score);
  // The bike was made anew at a gate: the run keeps its time but leaves no shadow.
  void Respawned();

  int level() const { return level_; }
  float seconds() const { return static_cast<float>(started() ? steps_ - startStep_ : 0) * RunRecord::kStep; }
  bool started() const { return startStep_ >= 0; }
  // Game time along the best run's record at which to draw its shadow
  // between steps: its start matched to this run's start, one step behind
  // the clock, eased through the step in progress. Before this run's clock
  // starts the shadow waits at its own start.
  float drawSeconds() const;
  bool finished() const { return finished_; }
  const RunRecord& record() const { return record_; }
  // The stored best run's split at gate `gate` (from 1); 0 when it has none.
  float BestSplit(int gate) const;

  // "m:ss.hh"
  static std::string Format(float seconds);

 private:
  void PollGate();
  void ShowSplit(int gate, float at);

  int level_ = 0;
  RunRecord record_;
  std::vector<float> bestSplits_;
  int steps_ = 0;        // physics steps since the bike's first
  int startStep_ = -1;   // the step the clock started at; -1: not yet
  int bestStart_ = 0;    // the stored best run's start step
  bool recording_ = true;    // false once the ride can no longer be replayed
  bool respawned_ = false;
  bool finished_ = false;
  bool poseDriven_ = false;  // the frame update moved the lean pose since the last step
  float sinceStep_ = 0;      // game seconds since the last counted step
  float splitLeft_ = 0;      // seconds the split stays up
  bw::Transform* lastGate_ = nullptr;
  int shownHundredths_ = -1;
  Result result_;
};
