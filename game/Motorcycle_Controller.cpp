/*
 * Drives the bike from start to crash. OnStart sets up collisions, wheel limits, the camera and
 * the rider's joints; after that OnUpdate handles tilt, flips, the rider's lean and the crash once
 * per frame, while OnPhysicsStep turns the same controls into torques and forces. Both work on the
 * shared state behind run(), whose isControllable flag gates riding and is cleared by the crash.
 * The ground test at the end of one physics step decides how the next step treats leaning and
 * dirt.
 */
#include "game/Motorcycle_Controller.hpp"

#include "game/GameManager.hpp"
#include "game/GostController.hpp"
#include "game/RideSounds.hpp"
#include "game/CameraFollow2D.hpp"
#include "game/RideCues.hpp"
#include "game/SmoothFollow.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputState.hpp"
#include "platform/physics/Collider.hpp"
#include "services/Milestones.hpp"

using namespace bw;

namespace {

// Tilt steers only with the device held sideways, either way round.
bool IsLandscape(bw::ScreenOrientation o) {
  return o == bw::ScreenOrientation::Landscape || o == bw::ScreenOrientation::LandscapeFlipped;
}

}  // namespace

BW_REFLECT(Motorcycle_Controller) {
  r.Method<&Motorcycle_Controller::Accelerate>("Accelerate")
      .Method<&Motorcycle_Controller::StopAcceleration>("StopAcceleration")
      .Method<&Motorcycle_Controller::StartBrake>("StartBrake")
      .Method<&Motorcycle_Controller::StopBreak>("StopBreak")
      .Method<&Motorcycle_Controller::LeftRot>("LeftRot")
      .Method<&Motorcycle_Controller::StopLeftRot>("StopLeftRot")
      .Method<&Motorcycle_Controller::RightRot>("RightRot")
      .Method<&Motorcycle_Controller::StopRightRot>("StopRightRot")
      .Method<&Motorcycle_Controller::setgost>("setgost")
      .Field<&Motorcycle_Controller::crash>("crash")
      .Field<&Motorcycle_Controller::crashed>("crashed")
      .Field<&Motorcycle_Controller::isControllable>("isControllable")
      .Field<&Motorcycle_Controller::score>("score")
      .Field<&Motorcycle_Controller::is2D>("is2D")
      .Field<&Motorcycle_Controller::body>("body")
      .Field<&Motorcycle_Controller::speed>("speed")
      .Field<&Motorcycle_Controller::groundedWeightFactor>("groundedWeightFactor")
      .Field<&Motorcycle_Controller::inAirRotationSpeed>("inAirRotationSpeed")
      .Field<&Motorcycle_Controller::wheelieStrength>("wheelieStrength")
      .Field<&Motorcycle_Controller::leanSpeed>("leanSpeed")
      .Field<&Motorcycle_Controller::onGround>("onGround")
      .Field<&Motorcycle_Controller::inAir>("inAir")
      .Field<&Motorcycle_Controller::flip>("flip")
      .Field<&Motorcycle_Controller::accelerate>("accelerate")
      .Field<&Motorcycle_Controller::brake>("brake")
      .Field<&Motorcycle_Controller::left>("left")
      .Field<&Motorcycle_Controller::right>("right")
      .Field<&Motorcycle_Controller::leftORright>("leftORright")
      .Field<&Motorcycle_Controller::rightLeftSpeed>("rightLeftSpeed");
}

// ---------------------------------------------------------------- start-up

void Motorcycle_Controller::OnStart() {
  Engine& e = gameObject().engine();
  inpc = false;  // never inside an editor; touch input is always multi-touch here
  run().BikeStarted();
  if (GameObject* o = e.Find("backflip particle")) backflipParticle = o->GetComponent<ParticleEmitter>();
  if (GameObject* o = e.Find("frontflip particle")) frontflipParticle = o->GetComponent<ParticleEmitter>();
  if (body) PointCamera(&body->transform());

  PhysicsService& physics = PhysicsService::Of(e);
  if (body) {
    Collider* frame = body->GetComponent<Collider>();
    for (RigidBody* wheel : {frontWheel.get(), rearWheel.get()})
      if (wheel && frame)
        if (Collider* wc = wheel->GetComponent<Collider>()) physics.IgnoreCollision(*wc, *frame);
  }
  // The rider is jointed to the bike, so contact between the two would push them apart while
  // riding. The crash turns this pair on again, which is why each start has to turn it off.
  physics.SetLayersCollide("Motorcycle", "Ragdoll", false);
  physics.SetLayersCollide("Motorcycle", "Motorcycle", false);
  // The cap on wheel spin is what bounds the riding speed: the drive torque in OnPhysicsStep is
  // applied for as long as the control is held.
  if (frontWheel) frontWheel->SetMaxAngularVelocity(speed);
  if (rearWheel) rearWheel->SetMaxAngularVelocity(speed);
  setgost();
  ride_sounds::Button(run(), sound_names::kEngineSound);
}

// Chooses the riding figure and copies its five joints, which the lean and the crash then work on.
// The level run's choice comes first; otherwise the first active figure in the list is taken.
void Motorcycle_Controller::setgost() {
  GostController* g = nullptr;
  // The figure the level run of this bike's run chose (a replay has none).
  if (GameManager* gm = run().levelRun.get())
    for (auto& c : characters)
      if (c && c == gm->ghostSelected) g = c.get();
  // Without a level run (test scenes), the figure that is switched on rides.
  if (!g)
    for (auto& c : characters)
      if (c && c->gameObject().activeInHierarchy()) { g = c.get(); break; }
  // With no figure found, the joints keep whatever they referred to before.
  if (!g) return;
  leftHand = g->leftHand;
  rightHand = g->rightHand;
  leftFoot = g->leftFoot;
  rightFoot = g->rightFoot;
  hips = g->hips;
}

// The 2D and 3D scenes use different follow components, and only the one matching is2D is looked
// for; if it is absent the call does nothing.
void Motorcycle_Controller::PointCamera(Transform* target) {
  Engine& e = gameObject().engine();
  if (is2D) {
    if (auto* c = e.FindComponent<CameraFollow2D>()) c->target = target;
  } else if (auto* c = e.FindComponent<SmoothFollow>()) {
    c->target = target;
  }
}

// ---------------------------------------------------------------- frame

void Motorcycle_Controller::DetectFlip(float z) {
  // Passing through this window, roughly upside down, arms the flip, and the side the bike leaves
  // by decides its kind. From 215 up past 320 is a back flip for 100 points; from 215 down below
  // 30 is a front flip for 150. A wobble from 355 to 5 scores nothing because the flag was never
  // set.
  if (z > 210.f && z < 220.f) flip = true;
  if (z > 320.f && flip) {
    flip = false;
    Celebrate(backflipParticle.get());
    run().score += 100;
    RideCues::Flip(run(), true, 100);
    // Milestones count only inside a level run, so a replayed flip still scores and bursts but
    // does not advance them.
    if (run().levelRun) Milestones::BackFlip();
  }
  if (z < 30.f && flip) {
    flip = false;
    Celebrate(frontflipParticle.get());
    run().score += 150;
    RideCues::Flip(run(), false, 150);
    if (run().levelRun) Milestones::FrontFlip();
  }
}

void Motorcycle_Controller::Celebrate(ParticleEmitter* effect) {
  if (!effect) return;
  // The effects are scene objects shared by every bike: they burst where the bike is now.
  if (body) effect->transform().SetPosition(body->position());
  effect->Emit(1);
}

void Motorcycle_Controller::OnUpdate() {
  forMobile = true;
  RunState& state = run();
  if (state.isControllable) {
    RideControls& in = state.controls;
    // Device tilt only ever sets the lean flags; the release buttons clear them.
    const bw::InputState& device = bw::InputState::Main();
    if (usingAccelerometer && IsLandscape(device.orientation())) {
      float tiltX = device.accelerometer().x;
      // Readings between -0.07 and 0.07 are a dead zone that leaves the flags as they are: 0.1
      // sets left, 0.05 changes nothing.
      if (tiltX > 0.07f) in.left = true;
      else if (tiltX < -0.07f) in.right = true;
      if (in.left || in.right) in.leftORright = true;
    }
    if (body) DetectFlip(body->rotation().EulerAngles().z);
    if (in.leftORright && hips) {
      // Each frame covers a share of the distance still left, so the lean eases in: a leanSpeed of
      // 5 at 0.02 s per frame moves the hips a tenth of the way.
      float t = leanSpeed * gameObject().engine().deltaTime();
      if (in.left) hips->SetTargetPosition(Vec3::Lerp(hips->targetPosition(), leanBackwardTargetPosition, t));
      if (in.right) hips->SetTargetPosition(Vec3::Lerp(hips->targetPosition(), leanForwardTargetPosition, t));
    }
  }
  // The crash is handled once: crashed is set at the end of this block and keeps later frames out
  // while crash stays true.
  if (state.crash && !state.crashed) {
    Engine& e = gameObject().engine();
    // From here the view follows the thrown rider instead of the bike. The hand is used before the
    // loop below destroys its joint.
    if (leftHand) PointCamera(&leftHand->transform());
    for (Joint* j : {static_cast<Joint*>(leftHand.get()), static_cast<Joint*>(rightHand.get()),
                     static_cast<Joint*>(leftFoot.get()), static_cast<Joint*>(rightFoot.get()),
                     static_cast<Joint*>(hips.get())})
      if (j) {
        j->SetEnabled(false);  // frees the rider now; the component goes at the end of the frame
        e.Destroy(*j);
      }
    // Once the joints are gone the rider is a loose body and may strike the bike.
    PhysicsService::Of(e).SetLayersCollide("Motorcycle", "Ragdoll", true);
    // In 3D the parts are freed to tumble in any direction; a 2D bike keeps its constraints and so
    // stays in its plane.
    if (!is2D)
      for (RigidBody* b : {body.get(), frontFork.get(), frontWheel.get(), rearFork.get(), rearWheel.get()})
        if (b) b->ClearConstraints();
    // Ends riding in both callbacks: OnUpdate skips the controls, and OnPhysicsStep only stops the
    // dirt.
    state.isControllable = false;
    state.crashed = true;
  }
}

// ---------------------------------------------------------------- physics step

void Motorcycle_Controller::OnPhysicsStep() {
  if (!run().isControllable) {
    if (dirt) dirt->Stop();
    return;
  }
  // These three bodies are used without further tests below; the forks are not needed for riding.
  if (!body || !rearWheel || !frontWheel) return;
  const float step = Time::fixedDeltaTime();
  const RideControls& in = run().controls;
  if (in.accelerate) {
    rearWheel->FreezeRotation(false);
    // Negative z turns the wheel forwards. Scaling the impulse by the step makes the push per
    // second independent of the step rate: at 0.02 s, fifty steps add up to speed.
    rearWheel->ApplyTorque({0, 0, -speed * step}, ForceKind::Impulse);
    if (dirt) {
      if (onGround) {
        // Play is called only when the effect is idle, so a running spray is not restarted on each
        // step; its position still follows the wheel.
        if (!dirt->IsPlaying()) dirt->Play();
        dirt->transform().SetPosition(rearWheel->position());
      } else {
        dirt->Stop();
      }
    }
  } else if (dirt) {
    dirt->Stop();
  }

  rearWheel->FreezeRotation(false);
  if (in.brake) rearWheel->ApplyTorque({0, 0, speed + 20 * step}, ForceKind::Impulse);

  const float k = forMobile ? rightLeftSpeed : 1.f;
  // Left is tested first, so it wins in the physics when both flags are set.
  if (in.left) {
    if (inAir) {
      body->ApplyTorque({0, 0, step * k * inAirRotationSpeed * 100}, ForceKind::Continuous);
    } else {
      body->ApplyTorque({0, 0, step * k * groundedWeightFactor * 100}, ForceKind::Continuous);
      Vec3 fw = frontWheel->position();
      // The lift acts below the front wheel's centre but at the body's z, so it raises the nose
      // without twisting the bike sideways.
      Vec3 at{fw.x, fw.y - 0.5f, body->position().z};
      // Lift grows with the square of the speed: the factor is 1 at 10 units per second, 4 at 20
      // and 0 at rest, so a standing bike gets only the torque.
      body->ApplyForceAt(body->up() * (rightLeftSpeed * wheelieStrength * body->velocity().SqrLength() / 100), at,
                         ForceKind::Continuous);
    }
  } else if (in.right) {
    float f = inAir ? inAirRotationSpeed : groundedWeightFactor;
    body->ApplyTorque({0, 0, step * k * f * -100}, ForceKind::Continuous);
  }

  RayResult h;
  // A short ray from the rear wheel's centre along the bike's own down direction. Any hit clears
  // inAir, but onGround also needs the "Ground" tag, so both are false on an untagged surface. It
  // runs last, so the code above works with the previous step's answer.
  if (PhysicsService::Of(gameObject().engine()).CastRay(rearWheel->position(), -body->up(), 0.4f, &h)) {
    onGround = h.collider && h.collider->gameObject().CompareTag("Ground");
    inAir = false;
    // Kept on a miss as well, so hit holds the latest contact, not necessarily a current one.
    hit = h;
  } else {
    onGround = false;
    inAir = true;
  }
}

// ---------------------------------------------------------------- inputs

void Motorcycle_Controller::Accelerate() { controls().Accelerate(); }
// Like the other input methods, this only changes the shared controls; the effect comes when the
// next frame or physics step reads them.
void Motorcycle_Controller::StopAcceleration() { controls().StopAcceleration(); }
void Motorcycle_Controller::StartBrake() { controls().StartBrake(); }
void Motorcycle_Controller::StopBreak() { controls().StopBreak(); }
void Motorcycle_Controller::LeftRot() { controls().LeftRot(); }
void Motorcycle_Controller::StopLeftRot() { controls().StopLeftRot(); }
void Motorcycle_Controller::RightRot() { controls().RightRot(); }
void Motorcycle_Controller::StopRightRot() { controls().StopRightRot(); }
