#pragma once
// The riding bot that records tracks: it holds the throttle up to a speed
// cap and balances with the lean controls, keeping the frame parallel to the
// ground below it (so it lands jumps on both wheels). It sees only what a
// player sees: the bike's attitude, its spin, its speed, the ground and a
// deadly beam hanging over the track ahead.
#include <cstdint>

class Motorcycle_Controller;

class TrackBot {
 public:
  float maxSpeed = 12.f;       // m/s; the throttle is let go above it
  float brakeMargin = 4.f;     // m/s above the cap at which it brakes
  float beamSpeed = 8.f;       // m/s it slows to when a deadly beam hangs ahead (0: never)
  float deadBand = 6.f;        // degrees of attitude error it leaves alone
  float spinWeight = 0.25f;    // degrees of error per degree/s of spin (damping)
  bool airControl = true;      // false: it leans only with a wheel on the ground
  bool lean = true;            // false: it never leans, only holds its speed
  bool groundLean = true;      // false: it leans only in the air

  // The controls to hold for the next physics step.
  uint8_t Decide(const Motorcycle_Controller& bike) const;
};
