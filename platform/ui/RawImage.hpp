#pragma once
// A picture that comes from code rather than from the game's data, such as a
// downloaded promotion picture: either a renderer texture or RGBA pixels.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Texture.hpp"

namespace bw {

class RawImage : public Component {
  BW_CLASS(RawImage)
 public:
  // Pixels in rows from the top, 4 bytes (r, g, b, a) each.
  using Pixels = Texture;

  uint32_t textureId = 0;  // the renderer's texture; 0: use `pixels`
  // Shared and never changed in place: a new picture is a new handle, which
  // is how the renderer knows to upload it again.
  std::shared_ptr<const Pixels> pixels;
  Color color;
  bool raycastTarget = true;

  bool HasPicture() const { return textureId != 0 || (pixels && pixels->width > 0 && pixels->height > 0); }
  void SetPixels(Pixels p) { pixels = std::make_shared<const Pixels>(std::move(p)); }
};

}  // namespace bw
