/*
 * Publishes a label's text, font size and setter to reflection.
 */
#include "platform/ui/Text.hpp"

namespace bw {

BW_REFLECT(Text) {
  r.Field<&Text::text>("text").Field<&Text::fontSize>("fontSize")
      .Method<&Text::SetText>("SetText");
}

}  // namespace bw
