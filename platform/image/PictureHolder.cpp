/*
 * Exposes the picture queries to reflection by name; the texture field is not registered.
 */
#include "platform/image/PictureHolder.hpp"

namespace bw {

BW_REFLECT(PictureHolder) {
  r.Method<&PictureHolder::HasPicture>("HasPicture")
      .Method<&PictureHolder::width>("width")
      .Method<&PictureHolder::height>("height");
}

}  // namespace bw
