#pragma once
// A recorded ride: the held controls of every physics step of one level run,
// stored beside the level as assets/levels/levelNN.track.json. Together with
// the level file and the bike templates it was recorded against, it replays
// the same ride step for step (the simulation is deterministic), so it proves
// that the level can be finished.
//
// The file keeps fingerprints of the level and template files and the step
// at which the recording reached the finish, so a checker can tell a track
// that needs recording again from a level that broke.
#include <cstdint>
#include <string>
#include <vector>

class InputTrack {
 public:
  // Held controls, one bit each.
  enum Control : uint8_t { kAccelerate = 1, kBrake = 2, kLeanBack = 4, kLeanForward = 8 };

  int level = 0;
  int bike = 1;
  int ghost = 1;
  std::string levelHash;     // of the level file the track was recorded on
  std::string templateHash;  // of the bike and rider templates
  int finishStep = -1;       // physics step at which the finish was reached; -1: never
  int score = 0;             // score at the finish
  std::vector<uint8_t> steps;  // held controls per physics step

  uint8_t At(size_t step) const { return step < steps.size() ? steps[step] : 0; }

  // Runs of equal steps, "AL" style letters (A accelerate, B brake, L lean
  // back, F lean forward), so a file stays small and readable.
  std::string ToJson() const;
  static bool FromJson(const std::string& text, InputTrack* out, std::string* error);
  bool Save(const std::string& path) const;
  static bool Load(const std::string& path, InputTrack* out, std::string* error);

  static std::string PathOf(int levelIndex);  // beside the level file
  // FNV-1a of a file's bytes, hex; empty when it cannot be read.
  static std::string HashFile(const std::string& path);
  // Of the bike template `bike` and the rider templates.
  static std::string HashTemplates(int bike);
};
