#pragma once
// Keeps one downloaded picture on its object; empty until a download puts
// one there. Draws nothing: images show the sprites made from it.
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/ui/Texture.hpp"

namespace bw {

class PictureHolder : public Component {
  BW_CLASS(PictureHolder)
 public:
  std::shared_ptr<const Texture> texture;

  bool HasPicture() const { return texture && !texture->Empty(); }
  int width() const { return texture ? texture->width : 0; }
  int height() const { return texture ? texture->height : 0; }
};

}  // namespace bw
