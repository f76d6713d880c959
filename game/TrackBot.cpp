#include "game/TrackBot.hpp"

#include <cmath>

#include "game/InputTrack.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/PhysicsService.hpp"

namespace {

constexpr float kProbeLength = 60.f;  // metres looked down for the ground

float Wrap180(float deg) {
  while (deg > 180.f) deg -= 360.f;
  while (deg < -180.f) deg += 360.f;
  return deg;
}

}  // namespace

uint8_t TrackBot::Decide(const Motorcycle_Controller& bike) const {
  bw::RigidBody* frame = bike.body.get();
  if (!frame) return 0;
  const bw::Vec3 v = frame->velocity();
  const float pitch = Wrap180(frame->rotation().EulerAngles().z);
  const float spin = frame->angularVelocity().z * bw::kRad2Deg;

  // The slope of the ground below, from a ray straight down ahead of the frame.
  float slope = 0.f;
  bw::RayHit hit;
  const bw::Vec3 from = frame->position() + bw::Vec3{std::fabs(v.x) * 0.15f, 0, 0};
  const uint32_t solidWorld = bw::PhysicsService::kDefaultRayLayers & ~static_cast<uint32_t>(bw::Layers::Mask({"Motorcycle", "Ragdoll"}));
  if (bw::PhysicsService::Current().world().CastRay(from, {0, -1, 0}, kProbeLength, solidWorld, &hit, false) &&
      hit.normal.y > 0.2f)
    slope = std::atan2(-hit.normal.x, hit.normal.y) * bw::kRad2Deg;

  uint8_t c = 0;
  if (v.x < maxSpeed) c |= InputTrack::kAccelerate;
  if (v.x > maxSpeed + brakeMargin) c |= InputTrack::kBrake;
  if (!lean || (!airControl && bike.inAir) || (!groundLean && !bike.inAir)) return c;
  const float error = pitch - slope + spin * spinWeight;
  if (error > deadBand) c |= InputTrack::kLeanForward;
  else if (error < -deadBand) c |= InputTrack::kLeanBack;
  return c;
}
