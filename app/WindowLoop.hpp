#pragma once
// The game in a window: events to input, frames at the display's rate, the
// scene drawn each frame. With a driver, frames advance only on its `step`
// and each stepped frame is drawn.
#include "app/Options.hpp"

namespace bw {
class Engine;
}
class Driver;

// Returns the exit code, or -1 when no window could be opened (the caller
// then runs headless).
int RunWindow(bw::Engine& engine, const Options& opt, Driver* driver);
