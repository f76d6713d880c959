#pragma once
// Builds bikes and their rider figures from the JSON templates in
// assets/bikes: bikeN.json (frame, forks, wheels, their joints, the seat
// geometry, the controller's tunables) and riders.json (the rider figures and
// the ragdoll they share). A level creates a bike at its spawn point, picks the
// rider by number, and destroys and re-creates it on respawn.
//
// Templates are checked once where they enter (BikeTemplate): a bad one gives
// one error line naming the file and the field, and the first sound template
// of the folder rides in its place (the built-in bike when there is none; a
// bad riders.json gives the built-in rider). So a player always gets a bike.
//
// Hierarchy of a bike (bike frame: x forward, y up, ground contact at y = 0):
//   <bike name>        Motorcycle_Controller
//     Frame            body, tag "Player", ObstacleDetection
//       Rider<n>       GostController, BodyTrigger, trigger volume (one per rider)
//         Hips, Spine, Head, UpperArmL/R, LowerArmL/R, UpperLegL/R, LowerLegL/R
//     RearFork, RearWheel, FrontFork, FrontWheel
//     Dirt             ParticleEmitter
// Bike parts are on layer "Motorcycle", rider parts on "Ragdoll".
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Prefab.hpp"

class Motorcycle_Controller;

class BikeFactory {
 public:
  static std::string DefaultDir();

  // Templates bike1.json, bike2.json, ... present in `dir`, counted up to the first gap.
  static int BikeCount(const std::string& dir = DefaultDir());
  // Rider figures in riders.json (1, the built-in rider, when it is bad).
  static int RiderCount(const std::string& dir = DefaultDir());
  // The display name of the bike that rides as number `bikeNumber`.
  static std::string BikeName(int bikeNumber, const std::string& dir = DefaultDir());

  // A recipe for bike `bikeNumber` (from 1) with every rider figure switched
  // off; `characters[n]` of its controller is rider n (entry 0 stays empty).
  // Always valid: a bad template builds the bike riding in its place.
  static bw::Prefab BikePrefab(int bikeNumber, const std::string& dir = DefaultDir());

  // Creates the bike at the spawn pose with rider `riderNumber` switched on
  // (rider 1 when the bike has no such rider).
  static Motorcycle_Controller* Create(bw::Engine& e, int bikeNumber, int riderNumber, bw::Vec3 position,
                                       bw::Quat rotation = {}, const std::string& dir = DefaultDir());

  // The scene objects the bike finds by name: "backflip particle" and
  // "frontflip particle". Creates whichever is missing.
  static void CreateFlipParticles(bw::Engine& e);

  // Forgets parsed templates (tests that write their own files).
  static void ClearCache();
};
