#pragma once
// Turns level data into scene objects: one root named after the level with a
// child per piece, each carrying its tag, a shape visual for the renderer
// and, except for scenery, a collider. Checkpoint and finish pieces become
// gates: a trigger volume standing on the piece's base with two posts and a
// banner (the banner is what a passed checkpoint recolours).
#include <string>

#include "game/LevelData.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Prefab.hpp"

class LevelBuilder {
 public:
  // Height above a gate's base at which a respawned bike is placed (metres);
  // the scene's spawn point stands the same height above the start.
  static constexpr float kBikeLift = 0.3f;

  static bw::GameObject& Build(bw::Engine& engine, const LevelData& level);
  // A template of the level at `index`: its file is read when it is
  // instantiated, so a scene only reads the level it plays.
  static bw::Prefab LevelPrefab(int index);
};
