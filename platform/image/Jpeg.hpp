#pragma once
// JPEG pictures as they come from the network. The header's declared size is
// checked against the limits before a single pixel is decoded; a picture
// that is cut short, corrupt or not a JPEG at all is refused with one log
// line and gives no texture. Safe on any thread.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Texture.hpp"

namespace bw {

struct PictureLimits {
  size_t maxBytes = 4u << 20;    // the encoded file
  int maxSide = 4096;            // pixels, either way
  long maxPixels = 2048L * 2048; // width * height; 16 MB once decoded
  int maxScans = 64;             // progressive scans; a real picture has about 10
};

class Jpeg {
 public:
  // An RGBA texture, or null with one log line naming `source` (the address).
  static std::shared_ptr<const Texture> Decode(std::string_view bytes, std::string_view source,
                                               const PictureLimits& limits = {});
  // Baseline JPEG of an RGBA texture (alpha dropped); quality 1..100. For
  // tools and the tests' picture server.
  static std::string Encode(const Texture& texture, int quality = 85);
  // The declared width and height from the header only; false when the bytes
  // are not a readable JPEG header.
  static bool ReadSize(std::string_view bytes, int& width, int& height);
};

}  // namespace bw
