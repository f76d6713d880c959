#pragma once
// The scene "TestTrack": a flat run with a checkpoint gate, a kicker ramp
// high enough for a full back flip with its landing slope, a second gate, a
// small kicker before a deadly obstacle, and the finish line. The first bike
// with its first rider starts at the origin; a chase camera follows it.
#include "platform/core/Engine.hpp"

class TestTrack {
 public:
  static constexpr const char* kSceneName = "TestTrack";
  // Layout along x, metres from the start.
  static constexpr float kGateA = 30.f;
  static constexpr float kRampStart = 55.f;
  static constexpr float kKickerLength = 6.6f;
  static constexpr float kKickerAngle = 30.f;    // degrees of the kicker's second pitch
  static constexpr float kLandingGap = 12.f;     // lip to the top of the landing
  static constexpr float kLandingHeight = 1.6f;
  static constexpr float kLandingAngle = 8.f;
  static constexpr float kGateB = 125.f;
  static constexpr float kObstacle = 160.f;
  static constexpr float kFinish = 200.f;

  static void Build(bw::Engine& e);
  // Pieces the scene is made of, for test scenes of their own.
  static bw::GameObject& AddGround(bw::Engine& e, float fromX, float toX);
  // A static slab whose top face rises from (x, y) over `length` metres at `angleDeg`.
  static bw::GameObject& AddSlope(bw::Engine& e, const char* name, float x, float y, float length, float angleDeg);
  static bw::GameObject& AddGate(bw::Engine& e, const char* name, float x);
  static bw::GameObject& AddObstacle(bw::Engine& e, float x, float height);
  static bw::GameObject& AddFinish(bw::Engine& e, float x);
  static bw::GameObject& AddFinalPlane(bw::Engine& e);
  static bw::GameObject& AddCamera(bw::Engine& e);
};
