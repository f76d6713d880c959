#pragma once
// What an X server shows, read from outside the program that draws it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

class XScreen {
 public:
  explicit XScreen(const std::string& display) : d_(XOpenDisplay(display.c_str())) {}
  ~XScreen() {
    if (d_) XCloseDisplay(d_);
  }
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  // The mapped top windows of that size.
  std::vector<::Window> TopWindows(int w, int h) const {
    ::Window root, parent, *kids = nullptr;
    unsigned n = 0;
    std::vector<::Window> found;
    if (!d_ || !XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &kids, &n)) return found;
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d_, kids[i], &a) && a.map_state == IsViewable && a.width == w && a.height == h)
        found.push_back(kids[i]);
    }
    if (kids) XFree(kids);
    return found;
  }
  // The one such window, or 0.
  ::Window TopWindow(int w, int h) const {
    std::vector<::Window> all = TopWindows(w, h);
    return all.size() == 1 ? all[0] : 0;
  }
  // The pixel on screen as 0xRRGGBB; -1 when it cannot be read.
  long At(::Window w, int x, int y) const {
    XImage* im = XGetImage(d_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!im) return -1;
    long px = static_cast<long>(XGetPixel(im, 0, 0) & 0xFFFFFF);
    XDestroyImage(im);
    return px;
  }
  // What the window manager sends when the player closes the window.
  void SendClose(::Window w) const {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = w;
    close.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
    XSendEvent(d_, w, False, NoEventMask, &close);
    XSync(d_, False);
  }
  Display* display() const { return d_; }

 private:
  Display* d_;
};
