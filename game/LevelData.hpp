#pragma once
// One level as read from its data file (assets/levels/levelNN.json): pieces
// laid out in the x-y plane the bike rides in, each a box, cylinder or sphere
// with a tag that decides what it does, and a colour for the renderer.
//
// Units: metres and degrees. A piece's depth runs along z, centred on z = 0.
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/ShapeVisual.hpp"

struct LevelPiece {
  // "Ground" (drivable), "Obstacles" (deadly solid), "Checkpoint" (gate
  // trigger), "Finish" (finish-line trigger), "FinalPlane" (deadly floor below
  // the world) or "Untagged" (scenery without collision).
  std::string tag;
  bw::VisualShape shape = bw::VisualShape::Box;
  bw::Vec3 position{};  // centre
  bw::Vec3 size{1, 1, 1};  // full size; cylinders lie along z with x as diameter
  float angle = 0.f;    // degrees about z, counter-clockwise
  bw::Color color{0.5f, 0.5f, 0.5f, 1.f};
  // A plank that turns about a hinge at its centre (a see-saw) instead of
  // standing still: its mass in kilograms and how far it turns either side
  // of level, in degrees. 0 kg: a fixed piece.
  float mass = 0.f;
  float swing = 0.f;
};

struct LevelData {
  std::string name;
  std::string file;  // where it was read from; empty for the built-in level
  std::vector<LevelPiece> pieces;

  int Count(const std::string& tag) const {
    int n = 0;
    for (const LevelPiece& p : pieces) n += p.tag == tag ? 1 : 0;
    return n;
  }
};
