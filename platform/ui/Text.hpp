#pragma once
// A text label drawn inside the element's rectangle. Texts never stop touches.
#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace bw {

class Text : public Component {
  BW_CLASS(Text)
 public:
  enum class Align : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  std::string text;
  Color color{0, 0, 0, 1};
  int fontSize = 24;  // reference units
  Align alignment = Align::MiddleCenter;
  bool bold = false;
  bool wrap = true;  // break lines at spaces to fit the rectangle's width

  void SetText(std::string t) { text = std::move(t); }
  const std::string& GetText() const { return text; }
};

}  // namespace bw
