#pragma once
// Replays a stored run (RunRecord) in a private world built as the level run
// builds its own (the bike at the spawn point, then the level, then the
// rider held to the frame), holding the recorded controls and lean pose at
// every physics step, and keeps where every drawn part of the bike and its
// rider was after each step. The simulation is deterministic, so the replay
// rides exactly as the run was ridden; the replay rides in a run state of its
// own, so the live level is not touched.
#include <string>
#include <vector>

#include "game/RunRecord.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/ShapeVisual.hpp"

class ShadowRun {
 public:
  // How one drawn part looks: its shapes as the template gives them.
  struct Shape {
    bw::VisualShape shape;
    bw::Vec3 size, offset;
    int axis;
    bw::Quat rotation;
    bw::Color color;
  };
  struct Part {
    std::string name;
    std::vector<Shape> shapes;
  };
  struct Pose {
    bw::Vec3 position;
    bw::Quat rotation;
  };

  std::vector<Part> parts;
  // After step s, part p stood at poses[s * parts.size() + p].
  std::vector<Pose> poses;
  int framePart = -1;  // the bike's frame among the parts

  int steps() const { return parts.empty() ? 0 : static_cast<int>(poses.size() / parts.size()); }
  const Pose& At(int step, int part) const { return poses[static_cast<size_t>(step) * parts.size() + part]; }
  // Where the bike's frame was after the last step.
  bw::Vec3 End() const { return steps() > 0 && framePart >= 0 ? At(steps() - 1, framePart).position : bw::Vec3{}; }

  // False (with `error`) when the run's level or bike cannot be built.
  static bool Replay(const RunRecord& run, ShadowRun* out, std::string* error = nullptr);
};
