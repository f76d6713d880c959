#include "game/TrackBot.hpp"

#include <algorithm>
#include <cmath>

#include "game/InputTrack.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsService.hpp"

namespace {

constexpr float kProbeLength = 60.f;  // metres looked down for the ground
constexpr float kBeamLook = 50.f;     // metres looked ahead for a deadly beam overhead
constexpr float kBeamReach = 3.5f;    // metres above the frame a beam counts

// Whether a deadly piece hangs over the track within kBeamLook ahead: rays
// straight up from points ahead at the frame's height (what a player sees of
// a low beam coming up).
bool BeamAhead(bw::Vec3 at, uint32_t layers) {
  const auto& world = bw::PhysicsService::Current().world();
  for (float d = 0.f; d <= kBeamLook; d += 2.f) {
    bw::RayHit hit;
    if (!world.CastRay(at + bw::Vec3{d, 0, 0}, {0, 1, 0}, kBeamReach, layers, &hit, false)) continue;
    const auto* c = static_cast<const bw::Collider*>(hit.user);
    if (c && c->gameObject().CompareTag("Obstacles")) return true;
  }
  return false;
}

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

  // Before a low beam it rides slowly, braking hard, so a jump into it stays low.
  const bool beam = beamSpeed > 0.f && BeamAhead(frame->position(), solidWorld);
  const float cap = beam ? std::min(maxSpeed, beamSpeed) : maxSpeed;
  uint8_t c = 0;
  if (v.x < cap) c |= InputTrack::kAccelerate;
  if (v.x > cap + (beam ? 0.5f : brakeMargin)) c |= InputTrack::kBrake;
  if (!lean || (!airControl && bike.inAir) || (!groundLean && !bike.inAir)) return c;
  const float error = pitch - slope + spin * spinWeight;
  if (error > deadBand) c |= InputTrack::kLeanForward;
  else if (error < -deadBand) c |= InputTrack::kLeanBack;
  return c;
}
