#pragma once
// A screen's background colour, put up before any shader program exists.
//
// On a software rasteriser the first programs a frame uses cost some 30 ms
// of compiling (the GL's compiler, then the rasteriser's code generator),
// and a window that waits for them shows nothing meanwhile. A clear of the
// whole window needs no program (a scissored one does: the GL draws it as a
// quad), so the colour a UI screen is laid on can go up at once and the
// whole frame follows as soon as its programs are built.
#include <optional>

#include "platform/render/RenderFrame.hpp"

namespace bw {

// What a frame of UI alone shows where nothing else is drawn: the last
// opaque, untextured, square-cornered quad in draw order that covers the
// whole `width` x `height` screen, else the horizon colour the renderer
// clears to. None for a frame that shows the world.
std::optional<Color> ScreenBackground(const RenderFrame& frame, int width, int height);

// Clears the window's framebuffer to ScreenBackground; false, drawing
// nothing, when there is none.
bool ClearToScreenBackground(const RenderFrame& frame, int width, int height);

}  // namespace bw
