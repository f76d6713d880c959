// Easing curves and the motions that follow them.
#include <gtest/gtest.h>

#include <cmath>

#include "support/UiFixture.hpp"
#include "platform/ui/Ease.hpp"
#include "platform/ui/Tween.hpp"

using namespace bw;

// Checks each curve at its ends, at one inner point and outside its range, then the motions that
// move and scale objects along such curves. The motion tests start a tween on a scene element, let
// engine time pass with Seconds and compare the transform with the value worked out from the
// curve. They also cover delays, the two clocks, a newer motion taking over axes from an older
// one, and clean-up after the object is destroyed.
TEST(Ease, CurvesHaveTheirEndpointsAndKnownMidpoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // s2 is the sine of 45 degrees, used by the sine curves and the spring at half time. s3 is
  // sqrt(1 - 0.5 * 0.5), the height of a unit circle at 0.5, used by the circle curves.
  const float s2 = std::sqrt(2.f) / 2, s3 = std::sqrt(3.f) / 2;
  // Symmetric in-out curves all pass through 0.5 at half time, so some are sampled off centre,
  // where the power shows: CubicInOut at 0.75 is 1 - 4 * 0.25^3 = 0.9375. The back and elastic
  // rows leave the range 0 to 1 on purpose.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},         {Ease::QuadIn, 0.5f, 0.25f},
      {Ease::QuadOut, 0.5f, 0.75f},       {Ease::QuadInOut, 0.25f, 0.125f},
      {Ease::CubicIn, 0.5f, 0.125f},      {Ease::CubicOut, 0.5f, 0.875f},
      {Ease::CubicInOut, 0.75f, 0.9375f}, {Ease::QuartIn, 0.5f, 0.0625f},
      {Ease::QuartOut, 0.5f, 0.9375f},    {Ease::QuartInOut, 0.25f, 0.03125f},
      {Ease::QuintIn, 0.5f, 0.03125f},    {Ease::QuintOut, 0.5f, 0.96875f},
      {Ease::QuintInOut, 0.5f, 0.5f},     {Ease::SineIn, 0.5f, 1 - s2},
      {Ease::SineOut, 0.5f, s2},          {Ease::SineInOut, 0.5f, 0.5f},
      {Ease::ExpoIn, 0.5f, 0.03125f},     {Ease::ExpoOut, 0.5f, 0.96875f},
      {Ease::ExpoInOut, 0.5f, 0.5f},      {Ease::CircIn, 0.5f, 1 - s3},
      {Ease::CircOut, 0.5f, s3},          {Ease::CircInOut, 0.5f, 0.5f},
      {Ease::BounceIn, 0.5f, 0.234375f},  {Ease::BounceOut, 0.5f, 0.765625f},
      {Ease::BounceInOut, 0.5f, 0.5f},    {Ease::BackIn, 0.5f, -0.0876975f},
      {Ease::BackOut, 0.5f, 1.0876975f},  {Ease::BackInOut, 0.5f, 0.5f},
      {Ease::ElasticIn, 0.5f, -0.015625f}, {Ease::ElasticOut, 0.5f, 1.015625f},
      {Ease::ElasticInOut, 0.5f, 0.5f},   {Ease::Spring, 0.5f, 1 + s2 / 8},
      {Ease::Punch, 1 / 12.f, std::pow(11 / 12.f, 3.f)},
  };
  // A curve added to the enum without a row here fails the test.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(Easing::kCount)) << "every curve has a row";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)));
    // Punch swings out and returns to rest, so it ends at 0 where the others end at 1.
    const float end = c.ease == Ease::Punch ? 0.f : 1.f;
    // The tolerance is tight enough to catch an exponential curve that does not quite reach its
    // end: 2^-10 is about 0.001, far more than 1e-5.
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0), 0, 1e-5);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1), end, 1e-5);
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5);
    // Out of range times are clamped.
    EXPECT_NEAR(Easing::Evaluate(c.ease, -3), 0, 1e-5);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 7), end, 1e-5);
  }
}

using Motions = UiScene;

TEST_F(Motions, AMoveFollowsItsCurveAfterItsDelayAndEndsExactlyOnTarget) {
  GameObject& o = Element("box", nullptr, {10, 0});
  Tween::MoveLocal(o, {110, -50, 4}, {.duration = 1, .delay = 0.5f, .ease = Ease::QuadIn});
  Seconds(0.25f);
  o.transform().SetLocalPosition({30, 0, 0});  // moved during the delay: the motion starts from here
  // The rest of the delay plus half the duration. QuadIn gives 0.25 there, so x is 30 + 80 * 0.25
  // = 50; starting from the original 10 would give 35.
  Seconds(0.25f + 0.5f);
  EXPECT_NEAR(o.transform().localPosition().x, 30 + 80 * 0.25f, 1e-3);
  EXPECT_NEAR(o.transform().localPosition().y, -50 * 0.25f, 1e-3);
  Seconds(0.5f);
  // Compared exactly, without a tolerance: no rounding from the curve may remain at the end.
  EXPECT_EQ(o.transform().localPosition(), (Vec3{110, -50, 4}));
  EXPECT_FALSE(engine.Service<Tween>().HasMotion(o));
}

TEST_F(Motions, GameTimeMotionsHoldAtTimeScaleZeroAndRealTimeOnesDoNot) {
  GameObject& game = Element("game");
  GameObject& real = Element("real");
  Tween::ScaleLocal(game, {2, 2, 2}, {.duration = 1});
  Tween::ScaleLocal(real, {2, 2, 2}, {.duration = 1, .clock = TweenClock::Real});
  engine.SetTimeScale(0);
  Seconds(0.5f);
  EXPECT_EQ(game.transform().localScale(), Vec3::One());
  EXPECT_NEAR(real.transform().localScale().x, 1.5f, 1e-5);
  engine.SetTimeScale(1);
  Seconds(0.5f);
  // The held motion resumes where it stopped. Had it counted the half second at scale zero, it
  // would already be at 2.
  EXPECT_NEAR(game.transform().localScale().x, 1.5f, 1e-5);
  EXPECT_EQ(real.transform().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(Motions, ANewMotionReplacesOnlyTheAxesItDrives) {
  GameObject& o = Element("box");
  Tween& tweens = engine.Service<Tween>();
  // Heads for x = 100. If it survived the second move, x would leave 0, which the exact position
  // check below would notice.
  TweenId first = Tween::MoveLocal(o, {100, 0, 0}, {.duration = 1});
  Tween::MoveLocal(o, {0, 100, 0}, {.duration = 1});
  EXPECT_FALSE(tweens.IsRunning(first)) << "a second move replaces the first";

  Tween::ScaleLocal(o, {3, 3, 3}, {.duration = 1});
  // Takes x from 1 to 0 in half a second, while the full scale motion, halfway from 1 to 3, has y
  // and z at 2.
  Tween::ScaleLocalX(o, 0, {.duration = 0.5f});
  Seconds(0.5f);
  Vec3 s = o.transform().localScale();
  EXPECT_NEAR(s.x, 0, 1e-5) << "x follows the newer motion";
  EXPECT_NEAR(s.y, 2, 1e-5) << "y and z go on with the full scale motion";
  EXPECT_NEAR(s.z, 2, 1e-5);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{0, 50, 0}));

  engine.Destroy(o);
  // The move and the full scale motion had half a second left, so after a quarter they can only be
  // gone because their object is.
  Seconds(0.25f);
  EXPECT_EQ(tweens.count(), 0u) << "a destroyed object's motions are dropped";
}
