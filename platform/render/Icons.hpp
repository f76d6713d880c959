#pragma once
// The game's built-in pictures: simple icons drawn from shapes, so an Image
// can name them as its sprite ("star", "lock", "coin", ...) without any
// picture files. White with soft edges in the alpha channel; an Image's
// colour tints them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace bw {

class Icons {
 public:
  // RGBA rows from the top, `size` x `size` pixels; empty for unknown names.
  // Known: "star", "lock", "coin", "circle", "glow", "check", "left", "right",
  // "gear", "note", "speaker", "close", "switch_on", "switch_off".
  static std::vector<uint8_t> Rasterize(std::string_view name, int size);
  static bool Has(std::string_view name);
};

}  // namespace bw
