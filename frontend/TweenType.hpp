#pragma once
// What a page step does to its element when the page is shown or hidden.
#include <cstdint>

enum class TweenType : int32_t {
  moveTo = 0,    // slides in to its home position, out to one side
  scaleTo = 1,   // grows to full size, shrinks to nothing
  animator = 2,  // flips the animator flag "In"
  scaleToY = 3,  // grows or shrinks in height only
  scaleToX = 4,  // grows or shrinks in width only
  FadeTo = 5,    // fades through its TweenFade
};
