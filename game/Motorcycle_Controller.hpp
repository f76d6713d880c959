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
#include "game/RunState.hpp"

class GostController;

class Motorcycle_Controller : public bw::Component {
  BW_CLASS(Motorcycle_Controller)
 public:
  // The run this bike rides in: the level run hands its own before the
  // bike's first frame; a bike handed none rides in one of its own.
  RunState& run() { return run_ ? *run_ : own_; }
  const RunState& run() const { return run_ ? *run_ : own_; }
  void UseRun(RunState& run) { run_ = &run; }
  // The run's flags under the names the bike has always shown them by.
  bool crash() const { return run().crash; }
  bool crashed() const { return run().crashed; }
  bool isControllable() const { return run().isControllable; }
  int score() const { return run().score; }
  // The held inputs: the run's control record, which every input source writes.
  RideControls& controls() { return run().controls; }
  const RideControls& controls() const { return run().controls; }
  bool accelerate() const { return controls().accelerate; }
  bool brake() const { return controls().brake; }
  bool left() const { return controls().left; }    // lean back (nose up)
  bool right() const { return controls().right; }  // lean forward (nose down)
  bool leftORright() const { return controls().leftORright; }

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

  bw::Ref<RunState> run_;
  RunState own_;
};
