#pragma once
// Plays one level headless in the real game scene, with the controls held by
// a recorded track or by the riding bot, and tells how the run ended. Used by
// the level checker tool and by the level tests.
#include <functional>
#include <string>

#include "game/InputTrack.hpp"
#include "game/TrackBot.hpp"

class Motorcycle_Controller;

class LevelCheck {
 public:
  struct Outcome {
    bool finished = false;
    bool crashed = false;
    bool stalled = false;  // stood still for kStallTime without finishing or crashing
    int steps = 0;   // physics steps until the finish, the crash or the limit
    int score = 0;
    float x = 0;       // where the bike's frame was at the end (metres)
    // After the finish, through the run-out until the completion page is up:
    bool calm = false;      // no crash and the frame never dropped below the finish
    float endSpeed = 0;     // m/s at the end of the run-out
    InputTrack track;  // what was held (with fingerprints when recorded)

    float seconds() const { return steps * 0.02f; }
  };

  // Called after every frame of a run with the live bike (the tool's --trace).
  static inline std::function<void(const Motorcycle_Controller&, int frame)> watch;

  static constexpr float kTimeLimit = 180.f;  // seconds of game time
  static constexpr float kStallTime = 6.f;    // seconds without 1 m of progress
  static constexpr float kRunOut = 4.f;       // seconds watched after the finish

  // Plays `track` on its level.
  static Outcome Play(const InputTrack& track);
  // Lets `bot` ride level `level` and returns the ride as a track.
  static Outcome Record(int level, const TrackBot& bot, int bike = 1, int ghost = 1);
  // Tries the bot at rising speed caps until one reaches the finish.
  static Outcome RecordBest(int level, int bike = 1, int ghost = 1);

  // Probes of what a level asks of a player:
  // the throttle held from the start and nothing else;
  static Outcome HoldGas(int level, int bike = 1);
  // the riding bot at every speed cap, holding its speed but never leaning:
  // the first ride that finishes, else the one that got furthest;
  static Outcome NoLean(int level, int bike = 1);
  // the same, leaning only with a wheel on the ground (never in the air);
  static Outcome NoAirControl(int level, int bike = 1);
  // the throttle held throughout, leaning only in the air to keep the bike
  // level with the ground below (what a new player learns first).
  static Outcome LevelInAir(int level, int bike = 1);

  struct Verdict {
    bool finishes = false;  // the stored track still reaches the finish
    bool stale = false;     // it should be recorded again (it fails, or finishes
                            // elsewhere, or its level or templates changed)
    std::string message;    // empty when all is as recorded
    Outcome ride;           // the stored track played
  };
  // Plays the track stored beside `level` and compares with its recording.
  static Verdict Verify(int level);

 private:
  static Outcome AtEveryCap(int level, int bike, const TrackBot& bot);
  static Outcome Run(int level, int bike, int ghost, const InputTrack* track, const TrackBot& bot);
};
