#pragma once
// Drives one physics motorbike with its jointed rider: held inputs become
// wheel and body torques, flips add to the score, a ground ray keeps the
// contact state, and a flagged crash turns the rider into a free ragdoll.
// The bike moves in the x-y plane; every torque is about world z.
#include <functional>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/physics/FlexJoint.hpp"
#include "platform/physics/Hinge.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/physics/RigidBody.hpp"

class GostController;

class Motorcycle_Controller : public bw::Component {
  BW_CLASS(Motorcycle_Controller)
 public:
  // Shared run state, read and written by the detectors and the level run.
  static bool crash;
  static bool crashed;
  static bool isControllable;
  static int score;

  bool forMobile = true;
  bool is2D = false;
  // Device tilt (the process's accelerometer, x toward the device's right
  // edge, in g) sets the lean flags, with the screen in either landscape.
  bool usingAccelerometer = false;
  bw::Ref<bw::RigidBody> body;
  bw::Ref<bw::RigidBody> frontFork, rearFork;
  bw::Ref<bw::RigidBody> frontWheel, rearWheel;
  float speed = 60.f;                 // drive torque and wheel spin limit, rad/s
  float groundedWeightFactor = 20.f;
  float inAirRotationSpeed = 12.f;
  float wheelieStrength = 12.f;
  bw::Ref<bw::Hinge> leftHand, rightHand, leftFoot, rightFoot;
  bw::Ref<bw::FlexJoint> hips;
  bw::Vec3 leanBackwardTargetPosition{};
  bw::Vec3 leanForwardTargetPosition{};
  float leanSpeed = 2.5f;             // lean-pose interpolation rate per second
  bw::Ref<bw::ParticleEmitter> dirt;
  bw::Ref<bw::ParticleEmitter> backflipParticle, frontflipParticle;
  bw::Color scoreTextColor{};
  bw::RayResult hit;
  bool onGround = false;
  bool inAir = false;
  float pitch = 0.f;
  bool flip = false;
  bool accelerate = false, brake = false, left = false, right = false;
  bool leftORright = false;
  bool inpc = false;
  std::vector<bw::Ref<GostController>> characters;  // by ghost number
  float rightLeftSpeed = 0.75f;

  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;

  void Accelerate();
  void StopAcceleration();
  void StartBrake();
  void StopBreak();
  void LeftRot();
  void StopLeftRot();
  void RightRot();
  void StopRightRot();
  void setgost();

  // Flip detection for one frame's Euler z in degrees; exposed for tests.
  void DetectFlip(float z);

 private:
  void PointCamera(bw::Transform* target);
  // Bursts a flip effect at the bike.
  void Celebrate(bw::ParticleEmitter* effect);
};
