#include "game/SmoothFollow.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/Camera.hpp"

using namespace bw;

namespace {
constexpr float kScanStep = 1.f;     // metres between the points looked over
constexpr float kGroundProbe = 30.f; // metres looked down for the ground under a point ahead
constexpr float kAboveTarget = 1.5f; // metres above the target the ground ahead is looked down for from
constexpr float kHangs = 2.2f;       // metres from the ground to a piece's top above which it hangs over the track
constexpr float kEdge = 0.85f;       // share of the half picture used, so a framed point is not at the very edge
constexpr float kBehind = 2.5f;      // metres behind the target kept in the picture (the bike is 2 m long)
}  // namespace

BW_REFLECT(SmoothFollow) {
  r.Field<&SmoothFollow::target>("target")
      .Field<&SmoothFollow::distance>("distance")
      .Field<&SmoothFollow::height>("height")
      .Field<&SmoothFollow::heightDamping>("heightDamping")
      .Field<&SmoothFollow::rotationDamping>("rotationDamping")
      .Field<&SmoothFollow::lookAhead>("lookAhead")
      .Field<&SmoothFollow::maxLookAhead>("maxLookAhead")
      .Field<&SmoothFollow::hazardSeconds>("hazardSeconds")
      .Field<&SmoothFollow::hazardReach>("hazardReach")
      .Field<&SmoothFollow::maxHazardPullBack>("maxHazardPullBack")
      .Field<&SmoothFollow::airFraming>("airFraming")
      .Field<&SmoothFollow::airPullBack>("airPullBack")
      .Field<&SmoothFollow::maxAirPullBack>("maxAirPullBack");
}

uint32_t SmoothFollow::SolidWorld() const {
  // The bike's and the rider's own bodies are in the way of the first looks.
  static const uint32_t mask =
      PhysicsService::kDefaultRayLayers & ~static_cast<uint32_t>(Layers::Mask({"Motorcycle", "Ragdoll"}));
  return mask;
}

bool SmoothFollow::OnLastPath(Vec3 from, Vec3 velocity, Vec3 g, float* elapsed) const {
  const Prediction& p = prediction_;
  if (!p.valid) return false;
  if (from == p.from && velocity == p.velocity) {
    *elapsed = 0;
    return true;  // no physics step since
  }
  // Free flight keeps to the path: the time along it from the vertical
  // speed, then where the target would be by now. The step's integration
  // drifts a few millimetres a step from the exact path, which the
  // tolerance takes until it adds up.
  if (!p.hit || g.y >= 0) return false;
  const float t = (velocity.y - p.velocity.y) / g.y;
  if (!(t > 0 && t < p.seconds)) return false;
  constexpr float kOffPath = 0.15f, kOffSpeed = 0.3f;  // metres, metres a second
  const Vec3 at = p.from + p.velocity * t + g * (0.5f * t * t);
  const Vec3 v = p.velocity + g * t;
  if ((from - at).Length() > kOffPath || (velocity - v).Length() > kOffSpeed) return false;
  *elapsed = t;
  return true;
}

bool SmoothFollow::PredictLanding(Vec3 from, Vec3 velocity, Vec3* landing, float* seconds) {
  PhysicsWorld& world = PhysicsService::Of(gameObject().engine()).world();
  const Vec3 g = world.gravity();
  if (float elapsed = 0; OnLastPath(from, velocity, g, &elapsed)) {
    if (!prediction_.hit) return false;
    *landing = prediction_.landing;
    *seconds = prediction_.seconds - elapsed;
    return true;
  }
  prediction_ = {true, false, from, velocity, {}, 0.f};
  // Seconds a segment: its chord passes at most g t^2 / 8 (12 mm) below the path.
  constexpr float kStep = 0.1f;
  constexpr int kSegments = 30;  // three seconds
  Vec3 at = from;
  for (int i = 1; i <= kSegments; ++i) {
    const float t = static_cast<float>(i) * kStep;
    const Vec3 next = from + velocity * t + g * (0.5f * t * t);
    const Vec3 d = next - at;
    const float length = d.Length();
    RayHit hit;
    // Only the solid static world: a gate's trigger is flown through, not landed on.
    if (length > 0 && world.CastRay(at, d / length, length, SolidWorld(), &hit, false)) {
      const auto* c = static_cast<const Collider*>(hit.user);
      if (!c || !c->attachedRigidBody()) {
        *landing = hit.point;
        *seconds = t - kStep + kStep * (hit.distance / length);
        prediction_.hit = true;
        prediction_.landing = *landing;
        prediction_.seconds = *seconds;
        return true;
      }
    }
    at = next;
  }
  return false;
}

bool SmoothFollow::DeadlyOverhead(Vec3 at) const {
  const PhysicsWorld& world = PhysicsService::Of(gameObject().engine()).world();
  auto deadly = [](const RayHit& hit) {
    const auto* c = static_cast<const Collider*>(hit.user);
    return c && !c->attachedRigidBody() && c->gameObject().CompareTag("Obstacles");
  };
  // Measured from the ground under the point, not from the target, which
  // may be in the air; looked down for from a little above the target, so
  // ground that rises ahead is found too (a ray does not hit what it starts inside).
  RayHit hit;
  const Vec3 from = at + Vec3{0, kAboveTarget, 0};
  float base = at.y;
  if (world.CastRay(from, {0, -1, 0}, kGroundProbe, SolidWorld(), &hit, false)) {
    if (deadly(hit)) {
      // Seen from above: it counts when it hangs over the track rather than
      // lying on it. (A ray from inside a piece may still meet its far side.)
      const void* piece = hit.user;
      const float top = hit.point.y;
      for (int i = 0; i < 3 && hit.user == piece; ++i)
        if (!world.CastRay({at.x, hit.point.y - 0.01f, at.z}, {0, -1, 0}, kGroundProbe, SolidWorld(), &hit, false))
          return true;  // over a pit
      return hit.user != piece && top - hit.point.y > kHangs;
    }
    base = hit.point.y + 0.3f;
  }
  return world.CastRay({at.x, base, at.z}, {0, 1, 0}, hazardHeight, SolidWorld(), &hit, false) && deadly(hit);
}

void SmoothFollow::ScanAhead(Vec3 at, float reach) {
  // A target that jumped along the track (a respawn, a new target) looks over it again from where it is.
  if (scanned_ < at.x - kScanStep || scanned_ > at.x + maxHazardReach + kScanStep) {
    scanned_ = at.x;
    scanHit_ = false;
    hazardCount_ = 0;
  }
  int passed = 0;
  while (passed < hazardCount_ && hazards_[passed] + kScanStep <= at.x) ++passed;
  std::copy(hazards_.begin() + passed, hazards_.begin() + hazardCount_, hazards_.begin());
  hazardCount_ -= passed;
  while (scanned_ + kScanStep <= at.x + reach) {
    scanned_ += kScanStep;
    const bool hit = DeadlyOverhead({scanned_, at.y, at.z});
    // Its near end lies within the last step: framed from the near side of it.
    if (hit && !scanHit_ && hazardCount_ < kMaxHazards) hazards_[hazardCount_++] = scanned_ - kScanStep;
    scanHit_ = hit;
  }
}

float SmoothFollow::HalfWidthPerMetre() const {
  const Camera* camera = gameObject().GetComponent<Camera>();
  const float fov = camera ? camera->fieldOfView : 60.f;
  const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
  const float aspect = w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 16.f / 9.f;
  return std::tan(fov * 0.5f * kDeg2Rad) * aspect;
}

float SmoothFollow::ScreenDistance() const {
  const Camera* camera = gameObject().GetComponent<Camera>();
  const float wide = std::tan((camera ? camera->fieldOfView : 60.f) * 0.5f * kDeg2Rad) * 16.f / 9.f;
  return distance * std::max(1.f, wide / HalfWidthPerMetre());
}

void SmoothFollow::Frame(float x, float farX, float* ahead, float* pullBack) const {
  const float perMetre = kEdge * HalfWidthPerMetre(), distance = ScreenDistance();
  const float half = perMetre * distance, nearX = x - kBehind;
  const float focusX = x + *ahead;
  if (farX - nearX <= 2 * half) {
    // Sliding is enough, as little as will do (nothing when both are in already).
    *ahead = std::clamp(focusX, farX - half, nearX + half) - x;
    return;
  }
  // Pulled back until both fit, or as far as allowed with the target kept in.
  *pullBack = std::min((farX - nearX) / (2 * perMetre) - distance, maxHazardPullBack);
  *ahead = nearX + perMetre * (distance + *pullBack) - x;
}

void SmoothFollow::OnAfterUpdate() {
  Transform* t = target.get();
  if (!t) return;
  float dt = gameObject().engine().deltaTime();
  if ((lookAhead > 0 || hazardSeconds > 0) && dt > 0) {
    // The travel over this frame; a new target (the rider after a crash)
    // starts from where it is rather than jumping the view.
    if (t != last_) {
      last_ = t;
      lastPosition_ = t->position();
    }
    // A body's own velocity where there is one: the frame's travel halts
    // on frames without a physics step.
    const RigidBody* body = t->gameObject().GetComponent<RigidBody>();
    const Vec3 velocity = body ? body->velocity() : (t->position() - lastPosition_) / dt;
    lastPosition_ = t->position();
    Vec3 wanted{std::clamp(velocity.x * lookAhead, -maxLookAhead, maxLookAhead), 0, 0};
    float wantedPullBack = 0;
    float damping = lookAheadDamping;
    if (hazardSeconds > 0) {
      const float reach = std::min(hazardReach + std::max(velocity.x, 0.f) * hazardSeconds, maxHazardReach);
      ScanAhead(t->position(), reach);
      if (hazardCount_ > 0 && hazards_[0] - t->position().x <= reach) {
        Frame(t->position().x, hazards_[0] + hazardMargin, &wanted.x, &wantedPullBack);
        damping = std::max(damping, hazardDamping);
      }
      hazardPullBack_ = Lerp(hazardPullBack_, wantedPullBack, Clamp01(hazardDamping * dt));
    }
    ahead_ = Vec3::Lerp(ahead_, wanted, Clamp01(damping * dt));
  }
  const bool looksAhead = lookAhead > 0 || hazardSeconds > 0;
  Vec3 focus = t->position() + (looksAhead ? ahead_ : Vec3{});
  float pullBack = hazardSeconds > 0 ? hazardPullBack_ : 0.f;
  if (airFraming > 0 && dt > 0) {
    const RigidBody* body = t->gameObject().GetComponent<RigidBody>();
    Vec3 landing{};
    float seconds = 0;
    const bool flying = body && PredictLanding(t->position(), body->velocity(), &landing, &seconds) &&
                        seconds > minFlightSeconds;
    if (flying) toLanding_ = landing - t->position();
    air_ = Lerp(air_, flying ? 1.f : 0.f, Clamp01(airDamping * dt));
    focus = focus + (toLanding_ * airFraming - (looksAhead ? ahead_ : Vec3{})) * air_;
    pullBack = std::max(pullBack, air_ * std::min(toLanding_.Length() * airPullBack, maxAirPullBack));
  }
  float wantedAngle = t->eulerAngles().y;
  float wantedHeight = focus.y + height;
  float angle = transform().eulerAngles().y;
  float currentHeight = transform().position().y;
  angle = LerpAngle(angle, wantedAngle, Clamp01(rotationDamping * dt));
  currentHeight = Lerp(currentHeight, wantedHeight, Clamp01(heightDamping * dt));
  Vec3 p = focus - (Quat::Euler(0, angle, 0) * Vec3::Forward()) * (ScreenDistance() + pullBack);
  p.y = currentHeight;
  transform().SetPosition(p);
  transform().LookAt(focus);
}
