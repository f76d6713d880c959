#pragma once
// The state of one level run: the crash and finish flags, whether the
// controls drive the bike, the score, the last gate passed and the held
// riding controls. Owned by
// whoever runs the level (the level run, a replay, a checker, a test) and
// handed to the bike, which its detectors read it through, and to the gates.
// Two runs never share one, so a new run starts clean without resetting
// anything, and a replay beside a live level touches nothing of it.
#include "game/RideControls.hpp"
#include "platform/core/Object.hpp"

namespace bw {
class GameObject;
class Transform;
}  // namespace bw
class GameManager;

class RunState : public bw::Object {
 public:
  bool crash = false;          // a crash has been detected (by the detectors)
  bool crashed = false;        // the crash has been turned into a ragdoll (by the bike, once)
  bool isControllable = true;  // inputs, flips and the physics drive are active
  int score = 0;               // flips, gates; set back to the gate's on respawn
  bool finish = false;         // the finish line has been reached
  // The last gate passed: the respawn point. Reads as absent once its scene is gone.
  bw::Ref<bw::Transform> lastPoint;
  bw::Ref<bw::GameObject> moto;  // the gates' bike template reference; nothing reads it
  int scoreAtLastPoint = 0;      // `score` when `lastPoint` was passed
  RideControls controls;         // what is held; the bike of the run reads it

  // Who hears how the run ends; absent for a replay or a bike riding alone.
  bw::Ref<GameManager> levelRun;
  // False: the run is heard by nobody (a replay of a stored run).
  bool sounds = true;

  // A bike starts riding in this run (the first, or a new one after a respawn).
  void BikeStarted() {
    crash = crashed = false;
    isControllable = true;
  }
};
