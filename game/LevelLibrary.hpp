#pragma once
// The shipped levels: data files assets/levels/levelNN.json, where NN is the
// level index (00, 01, ...). The level list is the run of files from index 0
// with no gap, so adding a level is adding the next file.
//
// A file is checked once where it enters: a file that cannot be read (or is
// not a regular file, or is over 1 MiB), is not JSON, has a field of the wrong
// type, an unknown tag or a value a level cannot hold (a number beyond a
// double's range; a position more than 5000 m from the start; a size, depth or
// thickness outside 0.01 to 5000 m; an angle beyond a full turn), or lacks a
// finish or a final plane gives one error line naming the file and the field.
// So does a level that would cost the physics without bound: more than
// kMaxPieces pieces, a collider whose box overlaps more than kMaxOverlapsEach
// others, or more than kMaxOverlaps overlapping pairs in all (the line names
// the entry that passed the limit).
// The level run then plays the built-in safe level (flat ground, a finish, a
// final plane), so a bad file never stops the game.
#include <string>

#include "game/LevelData.hpp"

class LevelLibrary {
 public:
  // The shipped levels have at most 150 pieces, 57 overlapping pairs and 15
  // overlaps on one piece.
  static constexpr size_t kMaxPieces = 4096;
  static constexpr size_t kMaxOverlapsEach = 64;
  static constexpr size_t kMaxOverlaps = 1024;

  // The folder of the level files: the setting "levelFolder", else assets/levels.
  static std::string Folder();
  static std::string PathOf(int index);  // Folder()/levelNN.json
  // How many levels exist: files level00, level01, ... up to the first gap.
  static int Count();

  // Reads one level file. False, with `error` "FILE: FIELD: problem", when it
  // is not a sound level.
  static bool LoadFile(const std::string& path, LevelData* out, std::string* error);
  // Checks the text of a level document; `fileName` is used in the error.
  static bool Parse(const std::string& text, const std::string& fileName, LevelData* out, std::string* error);

  // The level at `index`, or the safe level (with one error line) when there is
  // no such file or it is not sound.
  static LevelData Load(int index);
  static LevelData SafeLevel();
};
