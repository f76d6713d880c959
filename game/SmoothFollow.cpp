#include "game/SmoothFollow.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/physics/RigidBody.hpp"

using namespace bw;

BW_REFLECT(SmoothFollow) {
  r.Field<&SmoothFollow::target>("target")
      .Field<&SmoothFollow::distance>("distance")
      .Field<&SmoothFollow::height>("height")
      .Field<&SmoothFollow::heightDamping>("heightDamping")
      .Field<&SmoothFollow::rotationDamping>("rotationDamping")
      .Field<&SmoothFollow::lookAhead>("lookAhead")
      .Field<&SmoothFollow::maxLookAhead>("maxLookAhead")
      .Field<&SmoothFollow::airFraming>("airFraming")
      .Field<&SmoothFollow::airPullBack>("airPullBack")
      .Field<&SmoothFollow::maxAirPullBack>("maxAirPullBack");
}

bool SmoothFollow::PredictLanding(Vec3 from, Vec3 velocity, Vec3* landing, float* seconds) const {
  PhysicsService& physics = PhysicsService::Of(gameObject().engine());
  const Vec3 g = physics.world().gravity();
  constexpr float kStep = 0.05f;  // seconds a segment
  Vec3 at = from;
  for (float t = kStep; t <= 3.f; t += kStep) {
    const Vec3 next = from + velocity * t + g * (0.5f * t * t);
    const Vec3 d = next - at;
    const float length = d.Length();
    RayResult hit;
    // Only the static world counts: the bike's and the rider's own bodies
    // are in the way of the first segments.
    if (length > 0 && physics.CastRay(at, d / length, length, &hit) && !hit.body) {
      *landing = hit.point;
      *seconds = t - kStep + kStep * (hit.distance / length);
      return true;
    }
    at = next;
  }
  return false;
}

void SmoothFollow::OnAfterUpdate() {
  Transform* t = target.get();
  if (!t) return;
  float dt = gameObject().engine().deltaTime();
  if (lookAhead > 0 && dt > 0) {
    // The travel over this frame; a new target (the rider after a crash)
    // starts from where it is rather than jumping the view.
    if (t != last_) {
      last_ = t;
      lastPosition_ = t->position();
    }
    Vec3 velocity = (t->position() - lastPosition_) / dt;
    lastPosition_ = t->position();
    Vec3 wanted{std::clamp(velocity.x * lookAhead, -maxLookAhead, maxLookAhead), 0, 0};
    ahead_ = Vec3::Lerp(ahead_, wanted, Clamp01(lookAheadDamping * dt));
  }
  Vec3 focus = t->position() + (lookAhead > 0 ? ahead_ : Vec3{});
  float pullBack = 0;
  if (airFraming > 0 && dt > 0) {
    const RigidBody* body = t->gameObject().GetComponent<RigidBody>();
    Vec3 landing{};
    float seconds = 0;
    const bool flying = body && PredictLanding(t->position(), body->velocity(), &landing, &seconds) &&
                        seconds > minFlightSeconds;
    if (flying) toLanding_ = landing - t->position();
    air_ = Lerp(air_, flying ? 1.f : 0.f, Clamp01(airDamping * dt));
    focus = focus + (toLanding_ * airFraming - (lookAhead > 0 ? ahead_ : Vec3{})) * air_;
    pullBack = air_ * std::min(toLanding_.Length() * airPullBack, maxAirPullBack);
  }
  float wantedAngle = t->eulerAngles().y;
  float wantedHeight = focus.y + height;
  float angle = transform().eulerAngles().y;
  float currentHeight = transform().position().y;
  angle = LerpAngle(angle, wantedAngle, Clamp01(rotationDamping * dt));
  currentHeight = Lerp(currentHeight, wantedHeight, Clamp01(heightDamping * dt));
  Vec3 p = focus - (Quat::Euler(0, angle, 0) * Vec3::Forward()) * (distance + pullBack);
  p.y = currentHeight;
  transform().SetPosition(p);
  transform().LookAt(focus);
}
