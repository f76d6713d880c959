#pragma once
// How each bike template rides, measured with the real physics on flat level
// ground (built the way levels are built) and in free fall: top speed,
// acceleration, coasting, braking, the wheelie and the turn in the air.
// Everything runs in simulated time at the game's frame rate, so the figures
// are the same on every machine and under any load.
#include <string>

struct BikeFigures {
  int bike = 0;
  std::string name;
  float mass = 0;          // kg of the bike and its rider
  float topSpeed = 0;      // m/s after 12 s of full throttle
  float accel = 0;         // m/s^2, mean from standstill to 10 m/s
  float to10 = 0;          // seconds from standstill to 10 m/s
  float coastDecel = 0;    // m/s^2, mean over 2 s without input from 12 m/s
  float brakeStop = 0;     // metres from 8 m/s to standstill holding BRAKE
  bool brakeReverses = false;  // still holding BRAKE, it then rolls backwards
  float wheelieTime = 0;   // seconds of BACK, rolling at 3 m/s, until the front wheel is 0.3 m up; 0: never
  float wheelieGasTime = 0;  // the same with the throttle held from standstill
  float gasPitch = 0;      // degrees nose up at most under full throttle alone
  float flipRate = 0;      // degrees per second, mean over 1 s of BACK in the air
  float flipTime = 0;      // seconds for a full turn holding BACK in the air
  float airStop = 0;       // degrees the frame turns on in 1 s after BACK is let go at full spin
  float counterStop = 0;   // degrees it turns on when FWD is held instead, until the spin stops
  std::string crashes;     // the ground runs that crashed, space-separated; empty: none

  static BikeFigures Measure(int bike);
};
