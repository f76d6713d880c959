#pragma once
// A picture in memory: rows from the top, 4 bytes (r, g, b, a) per pixel.
// Shared as `std::shared_ptr<const Texture>` and never changed in place, so a
// new picture is a new handle and the renderer knows to upload it again.
#include <cstdint>
#include <vector>

namespace bw {

struct Texture {
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace bw
