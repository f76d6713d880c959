#pragma once
// An X11 window made, filled with a colour and shown before SDL's video and
// the GL start.
//
// SDL chooses an OpenGL window's visual through GLX, so it loads the GL and
// its driver (on a software renderer, libLLVM and the rasteriser: some
// 60 ms) before the window exists, and its video start (input methods,
// keyboard maps) takes some 15 ms more. A window made here on an X
// connection of its own, with its background set to the first screen's
// colour, is painted by the X server as it maps; SDL then takes it over.
#include <cstdint>
#include <string>

namespace bw::x11 {

struct FilledWindow {
  void* display = nullptr;  // the connection that made it (and owns it)
  unsigned long window = 0;  // 0: none was made
};

// Centred, with the window-manager properties SDL gives the windows it
// makes, and mapped; none without an X display or when the screen's visual
// has no direct colours.
FilledWindow OpenFilled(const std::string& title, int width, int height, bool resizable, const uint8_t rgb[3]);
// Has SDL's X connection take the window's input, as for a window of its
// own; false when SDL's video is not X11.
bool HandOver(const FilledWindow& w);
// Messages the window manager sends to the window's maker: answers its
// pings; true when the player closed the window.
bool CloseRequested(const FilledWindow& w);
void Destroy(FilledWindow& w);

}  // namespace bw::x11
