#pragma once
// Bike and rider templates (assets/bikes/bikeN.json and riders.json) as plain
// records, parsed and checked once where the files enter; BikeFactory builds
// bikes from these records only.
//
// A file is refused whole, with "FILE: FIELD: problem", when it is not JSON
// (or holds a number beyond a double's range), lacks a part, has a field of
// the wrong type, an unknown field or a value outside its range. A field the
// file leaves out takes the default written here.
//
// Units: metres, kilograms, seconds, degrees; positions in the bike frame
// (x forward, y up, ground contact at y = 0); speed in rad/s; springs in N/m
// (N*m/rad for hinges), dampers per second.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/ShapeVisual.hpp"

// A collider of a body part, centre in bike coordinates.
struct ColliderTemplate {
  enum class Kind { Box, Sphere, Capsule, Cylinder };
  Kind kind = Kind::Box;
  bw::Vec3 center{};
  bw::Vec3 size{1, 1, 1};  // box: full size
  float radius = 0.5f;     // unless given: sphere 0.5, capsule 0.1, cylinder 0.3
  float height = 1.f;      // unless given: capsule 1, cylinder 0.2
  int axis = 1;            // capsule and cylinder: 0 x, 1 y, 2 z
  float friction = 0.6f;
  bool trigger = false;
};

// A drawn shape of a body part, centre in bike coordinates.
struct VisualTemplate {
  bw::VisualShape shape = bw::VisualShape::Box;
  bw::Vec3 size{1, 1, 1};
  int axis = 1;
  bw::Vec3 center{};
  bw::Color color{1, 1, 1, 1};
};

// One rigid body of the bike, placed in bike coordinates.
struct PartTemplate {
  bw::Vec3 position{};
  float angle = 0.f;  // degrees about z
  float mass = 1.f;   // kilograms
  float drag = 0.f;
  float angularDrag = 0.05f;
  std::optional<bw::Vec3> centerOfMass;
  std::vector<ColliderTemplate> colliders;
  std::vector<VisualTemplate> visuals;
};

// A hinge about z: limits in degrees, a spring toward its rest angle when given.
struct HingeTemplate {
  std::optional<bw::Vec3> at;  // the rear swing's pivot; unset: the fork's position
  std::optional<std::pair<float, float>> limits;
  std::optional<float> spring;
  float damper = 0.f;
};

// The sliding front suspension along the fork.
struct SlideTemplate {
  float travel = 0.08f;
  float spring = 1500.f;
  float damper = 60.f;
};

// Where the rider sits, holds and stands, and the drive that leans the hips.
struct SeatTemplate {
  bw::Vec3 hips{}, grips{}, pegs{};
  float gripWidth = 0.22f;
  float pegWidth = 0.16f;
  struct HipsDrive {
    float travel = 0.2f;
    float tilt = 25.f;
    float spring = 300.f;
    float damper = 20.f;
    float tiltSpring = 30.f;
    float tiltDamper = 2.f;
  } hipsDrive;
};

// The controller's tunables (see Motorcycle_Controller for their meaning).
struct ControllerTemplate {
  float speed = 60.f;
  float groundedWeightFactor = 20.f;
  float inAirRotationSpeed = 12.f;
  float wheelieStrength = 12.f;
  float leanSpeed = 2.5f;
  float rightLeftSpeed = 0.75f;
  bw::Vec3 leanBackwardTargetPosition{};
  bw::Vec3 leanForwardTargetPosition{};
  bw::Color scoreTextColor{1, 1, 1, 1};
  bool is2D = false;
  float frameMaxAngularVelocity = 7.f;  // rad/s, every bike part
};

// Dust at the rear wheel.
struct DirtTemplate {
  float rate = 30.f;  // particles per second
  float lifetime = 0.6f;
  float speed = 2.5f;
  bw::Vec3 direction{-1, 1, 0};
  float size = 0.12f;
  float endSize = 0.3f;
  bw::Color color{0.55f, 0.42f, 0.3f, 0.9f};
  bw::Color endColor{0.55f, 0.42f, 0.3f, 0.f};
};

struct BikeTemplate {
  std::string name;  // "Bike<number>" unless the file names it
  ControllerTemplate controller;
  PartTemplate frame, rearFork, rearWheel, frontFork, frontWheel;
  HingeTemplate rearSwing;
  SlideTemplate frontSuspension;
  SeatTemplate seat;
  DirtTemplate dirt;
  std::vector<int> riders;  // rider numbers carried; empty: every rider
  std::vector<std::pair<std::string, std::string>> layerRules;  // layer pairs that never collide
  bool keepInPlane = true;  // ridden in the x-y plane

  // Checks one bike document; `fileName` and `number` name it. False, with
  // `error` "FILE: FIELD: problem", when it is not a sound template.
  static bool Parse(std::string_view text, const std::string& fileName, int number, BikeTemplate* out,
                    std::string* error);
  // A plain rideable bike for when no template can be used.
  static BikeTemplate BuiltIn();
};

// The ragdoll every rider figure shares: offsets from the hips, bone lengths
// and radii, masses, and the hinges between the bones.
struct SkeletonTemplate {
  bw::Vec3 chest{}, head{};
  float headRadius = 0.12f;
  float shoulderWidth = 0.17f;
  float hipWidth = 0.1f;
  float upperArm = 0.3f, lowerArm = 0.3f, upperLeg = 0.42f, lowerLeg = 0.42f;
  float senseRadius = 0.16f;
  float angularDrag = 0.5f;
  struct Radii {
    float hips = 0.13f, spine = 0.12f, arm = 0.05f, leg = 0.065f;
  } radii;
  struct Masses {
    float hips = 1.f, spine = 1.2f, head = 0.5f, upperArm = 0.25f, lowerArm = 0.2f, upperLeg = 0.45f,
          lowerLeg = 0.35f;
  } masses;
  HingeTemplate spine, neck, shoulder, elbow, hip, knee;
};

// One rider figure's looks and build.
struct RiderLook {
  std::string name;
  bw::Color suit{1, 1, 1, 1};
  bw::Color trim{1, 1, 1, 1};    // unless given: the suit's
  bw::Color helmet{1, 1, 1, 1};  // unless given: the suit's
  float scale = 1.f;             // sizes
  float massScale = 1.f;         // masses
};

struct RiderSet {
  SkeletonTemplate skeleton;
  std::vector<RiderLook> riders;  // rider number n is riders[n - 1]

  // Checks the riders document, as BikeTemplate::Parse does.
  static bool Parse(std::string_view text, const std::string& fileName, RiderSet* out, std::string* error);
  // One plain rider for when the riders file cannot be used.
  static RiderSet BuiltIn();
};
