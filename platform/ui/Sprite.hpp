#pragma once
// A part of a texture shown by an Image: the rectangle it covers (pixels of
// the texture, origin top-left) and the point of it that is its pivot (0..1).
#include <memory>

#include "platform/ui/Texture.hpp"

namespace bw {

struct Sprite {
  std::shared_ptr<const Texture> texture;
  float x = 0, y = 0, width = 0, height = 0;  // texture pixels
  float pivotX = 0.5f, pivotY = 0.5f;

  // The whole texture with its pivot at the centre; null for a missing or
  // empty texture.
  static std::shared_ptr<const Sprite> Whole(std::shared_ptr<const Texture> texture) {
    if (!texture || texture->Empty()) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->width = static_cast<float>(texture->width);
    s->height = static_cast<float>(texture->height);
    s->texture = std::move(texture);
    return s;
  }
};

}  // namespace bw
