#pragma once
// Easing curves for motions: each maps the share of a motion's time that has
// passed (0..1) to the share of the way covered. Every curve gives 0 at 0 and
// 1 at 1, except Punch, which kicks towards the target and settles back at the
// start (0 at both ends). Spring, Back, Elastic and Punch overshoot (values
// outside 0..1 in between).
#include <cstdint>
#include <string_view>

namespace bw {

enum class Ease : int32_t {
  Linear,        // constant speed
  QuadIn,        // t^2: starts slow
  QuadOut,       // mirror of QuadIn: ends slow
  QuadInOut,     // QuadIn for the first half, QuadOut for the second
  CubicIn,       // t^3
  CubicOut,
  CubicInOut,
  QuartIn,       // t^4
  QuartOut,
  QuartInOut,
  QuintIn,       // t^5
  QuintOut,
  QuintInOut,
  SineIn,        // quarter of a cosine wave
  SineOut,
  SineInOut,     // half a cosine wave
  ExpoIn,        // 2^(10(t-1)): almost still, then fast
  ExpoOut,
  ExpoInOut,
  CircIn,        // 1 - sqrt(1 - t^2): quarter circle
  CircOut,
  CircInOut,
  BounceIn,      // mirror of BounceOut: bounces before leaving
  BounceOut,     // falls onto the target and bounces three times, each smaller
  BounceInOut,
  BackIn,        // pulls back about 10 % before going
  BackOut,       // overshoots about 10 %, then returns
  BackInOut,
  ElasticIn,     // growing oscillation before leaving
  ElasticOut,    // overshoots and rings down like a plucked string
  ElasticInOut,
  Spring,        // fast start, overshoots about a fifth, settles with one small swing
  Punch,         // a decaying shake towards the target (first swing about 3/4 of
                 // the way) that ends where it began
};

struct Easing {
  // The covered share at time share `t`; `t` is clamped to 0..1.
  static float Evaluate(Ease ease, float t);
  // "QuadInOut" and so on.
  static std::string_view Name(Ease ease);
  static constexpr int kCount = static_cast<int>(Ease::Punch) + 1;
};

}  // namespace bw
