/*
 * Publishes the texture id and the picture check to reflection.
 */
#include "platform/ui/RawImage.hpp"

namespace bw {

BW_REFLECT(RawImage) {
  r.Field<&RawImage::textureId>("textureId").Method<&RawImage::HasPicture>("HasPicture");
}

}  // namespace bw
