#pragma once
// Plays one level headless in the real game scene, with the controls held by
// a recorded track or by the riding bot, and tells how the run ended. Used by
// the level checker tool and by the level tests.
#include <string>

#include "game/InputTrack.hpp"
#include "game/TrackBot.hpp"

class LevelCheck {
 public:
  struct Outcome {
    bool finished = false;
    bool crashed = false;
    int steps = 0;   // physics steps until the finish, the crash or the limit
    int score = 0;
    float x = 0;       // where the bike's frame was at the end (metres)
    InputTrack track;  // what was held (with fingerprints when recorded)
  };

  static constexpr float kTimeLimit = 180.f;  // seconds of game time

  // Plays `track` on its level.
  static Outcome Play(const InputTrack& track);
  // Lets `bot` ride level `level` and returns the ride as a track.
  static Outcome Record(int level, const TrackBot& bot, int bike = 1, int ghost = 1);
  // Tries the bot at rising speed caps until one reaches the finish.
  static Outcome RecordBest(int level, int bike = 1, int ghost = 1);

  struct Verdict {
    bool finishes = false;  // the stored track still reaches the finish
    bool stale = false;     // it should be recorded again (it fails, or finishes
                            // elsewhere, or its level or templates changed)
    std::string message;    // empty when all is as recorded
  };
  // Plays the track stored beside `level` and compares with its recording.
  static Verdict Verify(int level);

 private:
  static Outcome Run(int level, int bike, int ghost, const InputTrack* track, const TrackBot& bot);
};
