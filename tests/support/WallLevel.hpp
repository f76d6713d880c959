#pragma once
// A short level for the real binary: a gate at 8 m, then a wall at 30 m that
// crashes every ride with the throttle held, so the save-me is offered.
#include <filesystem>
#include <fstream>
#include <string>

// Writes it as the only level of `dir`/levels and returns that folder (the
// `levelFolder` setting).
inline std::string WriteWallLevel(const std::string& dir) {
  const std::string levels = dir + "/levels";
  std::filesystem::create_directories(levels);
  std::ofstream(levels + "/level00.json") << R"({"name": "Wall", "pieces": [
    {"tag": "Ground", "surface": [[-20, 0], [120, 0]], "thickness": 2},
    {"tag": "Checkpoint", "position": [8, 0], "size": [1, 4, 4]},
    {"tag": "Obstacles", "position": [30, 2], "size": [1, 4, 4]},
    {"tag": "Finish", "position": [110, 0], "size": [1, 4, 4]},
    {"tag": "FinalPlane", "position": [50, -30], "size": [400, 1, 40]}]})";
  return levels;
}
