#pragma once
// An X11 window made, filled with a colour and shown before the GL loads.
//
// SDL chooses an OpenGL window's visual through GLX, so it loads the GL and
// its driver (on a software renderer, libLLVM and the rasteriser: some
// 60 ms) before the window exists. A window made here on SDL's own X
// connection, with its background set to the first screen's colour, is
// painted by the X server as it maps; SDL then takes it over for the GL.
#include <cstdint>
#include <string>

namespace bw::x11 {

struct FilledWindow {
  void* display = nullptr;  // SDL's connection: valid while SDL's video runs
  unsigned long window = 0;  // 0: none was made
};

// Made with the properties and event mask SDL gives the windows it makes,
// centred, and mapped; none when SDL's video is not X11 or the screen's
// visual has no direct colours.
FilledWindow OpenFilled(const std::string& title, int width, int height, bool resizable, const uint8_t rgb[3]);
void Destroy(FilledWindow& w);

}  // namespace bw::x11
