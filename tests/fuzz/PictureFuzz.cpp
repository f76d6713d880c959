// The picture decoder: bytes as a picture download delivers them, decoded
// with the limits the house ads use (and with tight ones, so the limit
// checks themselves are reached).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/device/Log.hpp"
#include "platform/image/Jpeg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (bw::Log::SetEcho(false), true);
  (void)quiet;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto tex = bw::Jpeg::Decode(bytes, "fuzz.jpg");
  if (tex && tex->rgba.size() != static_cast<size_t>(tex->width) * tex->height * 4) __builtin_trap();
  bw::PictureLimits tight;
  tight.maxSide = 32;
  tight.maxPixels = 600;
  tight.maxScans = 3;
  (void)bw::Jpeg::Decode(bytes, "fuzz.jpg", tight);
  int w = 0, h = 0;
  (void)bw::Jpeg::ReadSize(bytes, w, h);
  if (bw::Log::Count() > 100000) bw::Log::Clear();
  return 0;
}
