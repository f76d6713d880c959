/*
 * Turns a time share into a progress share with one closed formula per curve, and gives each curve
 * its name. Evaluate clamps the time first, then picks the formula; the power and bounce families
 * share helpers, while the others are written out in their case. Nothing is stored between calls,
 * so a curve can be sampled at any time and in any order.
 */
#include "platform/ui/Ease.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.hpp"

namespace bw {

namespace {

float PowerIn(float t, float p) { return std::pow(t, p); }
float PowerOut(float t, float p) { return 1 - std::pow(1 - t, p); }
// The factor 2^(p-1) makes the halves meet at 0.5: for p = 2 and t = 0.5 the first half tends to 2
// * 0.25 = 0.5, and the second gives 1 - 1/2.
float PowerInOut(float t, float p) {
  return t < 0.5f ? std::pow(2.f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

constexpr float kBack = 1.70158f;             // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot over half the time
// Multiplied by 10t in the sine, this gives one oscillation per 0.3 of the motion; the in-out
// version, with 20t, gives one per 0.225.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return PowerIn(t, 2);
    case Ease::QuadOut: return PowerOut(t, 2);
    case Ease::QuadInOut: return PowerInOut(t, 2);
    case Ease::CubicIn: return PowerIn(t, 3);
    case Ease::CubicOut: return PowerOut(t, 3);
    case Ease::CubicInOut: return PowerInOut(t, 3);
    case Ease::QuartIn: return PowerIn(t, 4);
    case Ease::QuartOut: return PowerOut(t, 4);
    case Ease::QuartInOut: return PowerInOut(t, 4);
    case Ease::QuintIn: return PowerIn(t, 5);
    case Ease::QuintOut: return PowerOut(t, 5);
    case Ease::QuintInOut: return PowerInOut(t, 5);
    case Ease::SineIn: return 1 - std::cos(t * kPi / 2);
    case Ease::SineOut: return std::sin(t * kPi / 2);
    case Ease::SineInOut: return -(std::cos(kPi * t) - 1) / 2;
    // The bare power would start at 2^-10, about 0.001, so the end is set exactly; ExpoOut does
    // the same at 1.
    case Ease::ExpoIn: return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
    case Ease::ExpoOut: return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::ExpoInOut:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::CircIn: return 1 - std::sqrt(1 - t * t);
    case Ease::CircOut: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::CircInOut:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::BounceIn: return 1 - BounceOut(1 - t);
    case Ease::BounceOut: return BounceOut(t);
    // Each half runs a full bounce at double speed, scaled to half the height; the two meet at
    // 0.5.
    case Ease::BounceInOut: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    // Negative while t is below kBack / (kBack + 1), about 0.63, which is the pull back.
    case Ease::BackIn: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::BackOut: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::BackInOut: {
      float u = 2 * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      // Shifts u from 1..2 to -1..0, so the second half mirrors the first.
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::ElasticIn:
      // Returning the ends directly keeps them exact, free of the leftover oscillation at 0 and of
      // rounding at 1.
      if (t == 0 || t == 1) return t;
      return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::ElasticOut:
      if (t == 0 || t == 1) return t;
      return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::ElasticInOut:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
    case Ease::Spring: {
      float rest = 1 - t;
      // The cosine is zero at t = 0.2 and 0.6, where the curve crosses the target; the cubed
      // remainder shrinks each swing and is 0 at the end.
      return 1 - std::cos(2.5f * kPi * t) * rest * rest * rest;
    }
    case Ease::Punch: {
      if (t == 0 || t == 1) return 0;
      float rest = 1 - t;
      // Three full sine swings under a cubic decay: at t = 1/12 the sine is 1 and the result is
      // (11/12)^3, about 0.77.
      return std::sin(6 * kPi * t) * rest * rest * rest;
    }
  }
  // Reached only by a value outside the enum, which then moves linearly.
  return t;
}

std::string_view Easing::Name(Ease ease) {
  // Indexed by the enum's value, so the order must match Ease exactly; a new curve needs its name
  // at the same position.
  static constexpr std::string_view kNames[kCount] = {
      "Linear",     "QuadIn",     "QuadOut",     "QuadInOut",    "CubicIn",   "CubicOut",   "CubicInOut",
      "QuartIn",    "QuartOut",   "QuartInOut",  "QuintIn",      "QuintOut",  "QuintInOut", "SineIn",
      "SineOut",    "SineInOut",  "ExpoIn",      "ExpoOut",      "ExpoInOut", "CircIn",     "CircOut",
      "CircInOut",  "BounceIn",   "BounceOut",   "BounceInOut",  "BackIn",    "BackOut",    "BackInOut",
      "ElasticIn",  "ElasticOut", "ElasticInOut", "Spring",      "Punch"};
  int i = static_cast<int>(ease);
  return i >= 0 && i < kCount ? kNames[i] : std::string_view("?");
}

}  // namespace bw
