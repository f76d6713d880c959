#pragma once
// The side to which a sliding page element leaves when its page is hidden.
#include <cstdint>

enum class TweenDirection : int32_t {
  left = 0,
  right = 1,
  up = 2,
  down = 3,
};
