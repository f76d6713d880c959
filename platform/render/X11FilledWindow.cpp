/*
 * Opens a window on an X connection separate from SDL's, has the X server paint it in one colour,
 * and then lets SDL's connection listen to it. OpenFilled returns the connection and window as a
 * pair that the other calls take. HandOver needs SDL's video running on X11. CloseRequested reads
 * the separate connection for window-manager messages. That connection has to stay open while the
 * window is in use, because closing it in Destroy takes the window away too. Builds without
 * BW_HAVE_X11 get stubs that report no window.
 */
#include "platform/render/X11FilledWindow.hpp"

#include <SDL.h>

#ifdef BW_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#endif

namespace bw::x11 {

#ifdef BW_HAVE_X11
namespace {

// The events SDL asks for on the windows it makes.
constexpr long kSdlEvents = FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                            PropertyChangeMask | StructureNotifyMask | KeymapStateMask;

// SDL gives a window no handle to its X connection until one exists: a
// small hidden window of its own (never mapped) lends it.
Display* SdlDisplay() {
  // Null until SDL's video has been started, so a call made too early also ends here.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") return nullptr;
  SDL_Window* lender = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!lender) return nullptr;
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct; left unset, the query fails.
  SDL_VERSION(&info.version);
  // The connection belongs to SDL's video as a whole, not to the lender, so the pointer stays good
  // after the lender is destroyed.
  Display* d = SDL_GetWindowWMInfo(lender, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display : nullptr;
  SDL_DestroyWindow(lender);
  return d;
}

// Scales 0..255 to the width of the mask's bit field, rounding to nearest, and moves it into
// place. With mask 0xF800 the shift is 11 and top is 31, so 128 gives (3968 + 127) / 255 = 16,
// then 0x8000. A value of 255 fills the field exactly. An empty mask returns early, as shifting by
// the full width of the type would be undefined.
unsigned long Channel(uint8_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((value * top + 127) / 255) << shift;
}

// The name SDL files its windows under: its hint, else the program's file.
std::string ClassName() {
  if (const char* hint = SDL_GetHint("SDL_VIDEO_X11_WMCLASS"); hint && *hint) return hint;
  if (const char* env = getenv("SDL_VIDEO_X11_WMCLASS"); env && *env) return env;
  // With an error code the call does not throw; a failed read leaves an empty path, which ends in
  // the fallback name.
  std::error_code ec;
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  return exe.empty() ? "SDL_App" : exe;
}

}  // namespace

// Builds the window in one pass: check the visual, create, set the properties, map. A result with
// a null display and window 0 means failure. On success the caller holds the open connection and
// gives it back through Destroy.
FilledWindow OpenFilled(const std::string& title, int width, int height, bool resizable, const uint8_t rgb[3]) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return {};
  // Holds the connection before there is a window, so that Destroy can close it on the early
  // exits.
  FilledWindow made{d, 0};
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  XVisualInfo want{};
  want.visualid = XVisualIDFromVisual(visual);
  int n = 0;
  XVisualInfo* vi = XGetVisualInfo(d, VisualIDMask, &want, &n);
  if (!vi) return {};
  // Only in a TrueColor visual can a pixel be put together from the channel masks; other classes
  // look colours up in a colormap.
  const bool direct = vi->c_class == TrueColor && vi->depth >= 24;
  const unsigned long pixel = Channel(rgb[0], vi->red_mask) | Channel(rgb[1], vi->green_mask) |
                              Channel(rgb[2], vi->blue_mask);
  XFree(vi);
  if (!direct) {
    Destroy(made);
    return {};
  }

  XSetWindowAttributes a{};
  // The server fills the window with this pixel by itself when it is mapped, so no drawing call is
  // needed.
  a.background_pixel = pixel;
  a.border_pixel = 0;
  // Centres the window, but never starts it off the left or top edge: 1280 on a 1920 screen gives
  // 320, while 2560 would give -320 and becomes 0.
  const int x = std::max(0, (DisplayWidth(d, screen) - width) / 2);
  const int y = std::max(0, (DisplayHeight(d, screen) - height) / 2);
  Window w = XCreateWindow(d, RootWindow(d, screen), x, y, width, height, 0, DefaultDepth(d, screen), InputOutput,
                           visual, CWBackPixel | CWBorderPixel, &a);
  if (!w) {
    Destroy(made);
    return {};
  }
  made.window = w;

  XSizeHints* size = XAllocSizeHints();
  size->flags = USPosition;
  size->x = x, size->y = y;
  if (!resizable) {
    // Equal minimum and maximum sizes are how a window manager is told that a window cannot be
    // resized.
    size->flags |= PMinSize | PMaxSize;
    size->min_width = size->max_width = width;
    size->min_height = size->max_height = height;
  }
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = True;
  hints->initial_state = NormalState;
  // The class hint below points into this string, so it has to live until the properties are set.
  std::string name = ClassName();
  XClassHint cls{name.data(), name.data()};
  char* titleText = const_cast<char*>(title.c_str());
  Xutf8SetWMProperties(d, w, titleText, titleText, nullptr, 0, size, hints, &cls);
  XFree(size);
  XFree(hints);

  // Without WM_DELETE_WINDOW a window manager closes the window by cutting the connection; with
  // it, a message arrives that CloseRequested can read.
  Atom protocols[] = {XInternAtom(d, "WM_DELETE_WINDOW", False), XInternAtom(d, "_NET_WM_PING", False)};
  XSetWMProtocols(d, w, protocols, 2);
  // Xlib reads format-32 property data as an array of long, even where long has 64 bits, so a
  // plain pid_t would be too narrow.
  const long pid = getpid();
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom normal = XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&normal), 1);
  // As SDL asks by default: a compositor leaves a fullscreen game's frames alone.
  const long bypass = 1;
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_BYPASS_COMPOSITOR", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&bypass), 1);
  // Mapped last, since window managers read the properties when the window is mapped.
  XMapWindow(d, w);
  // Once the server has it, the picture is up.
  XSync(d, False);
  return made;
}

bool HandOver(const FilledWindow& w) {
  Display* sdl = SdlDisplay();
  if (!sdl || !w.window) return false;
  // The server keeps an event mask for each client, so this adds SDL's connection as a listener
  // and leaves the other connection's selection as it was.
  XSelectInput(sdl, w.window, kSdlEvents);
  XSync(sdl, False);
  return true;
}

// Reads everything waiting and consumes it, so a close request is reported by one call only and
// the caller has to act on it or remember it.
bool CloseRequested(const FilledWindow& w) {
  Display* d = static_cast<Display*>(w.display);
  if (!d || XPending(d) == 0) return false;  // asked every frame: mostly nothing came
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  bool closed = false;
  // Goes on after a close message, so that a ping queued behind it is still answered.
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != ClientMessage || e.xclient.message_type != protocols) continue;
    const Atom what = static_cast<Atom>(e.xclient.data.l[0]);
    if (what == close) closed = true;
    if (what == ping) {
      // Answered to the root, as the protocol asks: the window is alive.
      e.xclient.window = DefaultRootWindow(d);
      XSendEvent(d, e.xclient.window, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
      XFlush(d);
    }
  }
  return closed;
}

// Safe to repeat: the handle is cleared at the end, and a null display skips the X calls. The
// window goes first, as it needs the connection open.
void Destroy(FilledWindow& w) {
  if (Display* d = static_cast<Display*>(w.display)) {
    if (w.window) XDestroyWindow(d, w.window);
    XCloseDisplay(d);
  }
  w = {};
}

#else

// Without X11 support these keep callers free of conditionals: no window is made, and SDL has
// nothing to take over.
FilledWindow OpenFilled(const std::string&, int, int, bool, const uint8_t[3]) { return {}; }
bool HandOver(const FilledWindow&) { return false; }
bool CloseRequested(const FilledWindow&) { return false; }
void Destroy(FilledWindow& w) { w = {}; }

#endif

}  // namespace bw::x11
