/*
 * Opens one SDL window with an OpenGL ES 3.0 context and runs its frame-by-frame life: events,
 * size, focus, presenting and screenshots. Under X11 a window already filled with the background
 * colour may be shown first; it waits in a function-local static until Open takes it and offers it
 * to SDL, with an ordinary SDL window as the fallback. Size changes, whether from events or from
 * direct calls, re-read the drawable size and notify the resize handler only if it differs. The GL
 * calls here need this window's context current, which Open arranges.
 */
#include "platform/render/Window.hpp"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/device/Heap.hpp"
#include "platform/device/Log.hpp"
#include "platform/input/SdlInput.hpp"
#include "platform/render/X11FilledWindow.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace bw {

namespace {

// Called by StartVideo and by Open, so the hints hold whichever starts video first. With them SDL
// makes no touch events out of mouse input, and a fullscreen window is not minimised when it loses
// focus.
void SetVideoHints() {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

// The window StartVideo showed, for Open to take; one not taken goes.
struct ShownWindow {
  x11::FilledWindow window;
  std::chrono::steady_clock::time_point at;
  ShownWindow() = default;
  // The source is left with an empty window, so only one of the two objects owns the X window when
  // both are destroyed.
  ShownWindow(ShownWindow&& o) noexcept : window(std::exchange(o.window, {})), at(o.at) {}
  ShownWindow& operator=(ShownWindow&& o) noexcept {
    // Swapping hands the window held before to the source, whose destructor then destroys it.
    std::swap(window, o.window);
    at = o.at;
    return *this;
  }
  ~ShownWindow() { x11::Destroy(window); }
};
ShownWindow& Shown() {
  static ShownWindow shown;
  return shown;
}

// Filled by the X server as it appears: a visible window of its own size,
// where SDL will use X11 (asked to, or the only display there is).
bool CanFill(const WindowSettings& s) {
  // ShowFilled dereferences the background, so it may run only after this test has passed.
  // Fullscreen and hidden windows are left to SDL.
  if (!s.background || !s.visible || s.fullscreen) return false;
  // A driver named in the environment decides alone: "x11" passes, "offscreen" does not, even with
  // DISPLAY set. With none named, DISPLAY must be set and WAYLAND_DISPLAY must not.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return std::string(driver) == "x11";
  return std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

ShownWindow ShowFilled(const WindowSettings& s) {
  ShownWindow w;
  w.window = x11::OpenFilled(s.title, s.width, s.height, s.resizable, s.background->data());
  w.at = std::chrono::steady_clock::now();
  return w;
}

}  // namespace

bool Window::StartVideo(const WindowSettings* show) {
  // The static initialiser runs once per process, so later calls return the first result and
  // ignore their settings. The filled window is made before SDL starts so that it does not wait
  // for it.
  static const bool started = [&] {
    if (show && CanFill(*show)) Shown() = ShowFilled(*show);
    SetVideoHints();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  return started;
}

void Window::DesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0;
  width = known ? mode.w : 0;
  height = known ? mode.h : 0;
}

// Tries the filled window first, then a window of SDL's own, then that one without multisampling.
// Once the Window object exists, an early return lets its destructor undo whatever was made so
// far.
std::unique_ptr<Window> Window::Open(const WindowSettings& s) {
  // On X11 SDL makes the ES context through GLX, which presents to Xvfb
  // noticeably faster than EGL; phones and the offscreen driver use EGL.
  ShownWindow filled = std::exchange(Shown(), {});
  SetVideoHints();
  // SDL counts these starts. This one is paired with the SDL_QuitSubSystem in the destructor, so a
  // start made by StartVideo keeps video running after the window is gone.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Window: cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  // The attributes have to be set before the window is made, because SDL picks the pixel format
  // from them at that point.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  if (s.msaaSamples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, s.msaaSamples);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

  std::unique_ptr<Window> w(new Window());
  // Reached with no window when StartVideo was not called or was given no settings that allow a
  // filled one.
  if (!filled.window.window && CanFill(s)) filled = ShowFilled(s);
  // SDL takes the window over (loading the GL) only once it is up.
  if (x11::HandOver(filled.window)) {
    // Tells SDL to prepare a window it did not make for OpenGL; it is reset right after the call
    // so that no later window is affected.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    w->window_ = SDL_CreateWindowFrom(reinterpret_cast<void*>(filled.window.window));
    SDL_ResetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      // The creation flags are not passed on this path, so resizing is set separately.
      SDL_SetWindowResizable(w->window_, s.resizable ? SDL_TRUE : SDL_FALSE);
      w->xDisplay_ = filled.window.display;
      w->xWindow_ = filled.window.window;
      w->backgroundShownAt_ = filled.at;
      // From here the Window owns the X window. Emptying this copy keeps the Destroy below and the
      // destructor of `filled` from taking it away.
      filled.window = {};
    } else {
      Log::Warning(std::string("Window: the GL cannot draw on a window made before it (") + SDL_GetError() +
                   "); making another");
      if (w->window_) SDL_DestroyWindow(w->window_);
      w->window_ = nullptr;
    }
  }
  x11::Destroy(filled.window);  // one SDL did not take goes before another is made
  if (!w->window_) {
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                  s.height, flags);
    if (!w->window_ && s.msaaSamples > 0) {
      // No multisampled config: a plain one still draws the game.
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
      w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                    s.height, flags);
    }
    if (!w->window_) {
      Log::Error(std::string("Window: cannot create the window: ") + SDL_GetError());
      return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
  }
  if (!w->context_) {
    Log::Error(std::string("Window: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // True only if vsync was asked for and the driver accepted the interval; SDL returns 0 on
  // success.
  w->vsync_ = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!s.vsync) SDL_GL_SetSwapInterval(0);
  w->fullscreen_ = s.fullscreen;
  w->windowedW_ = s.width;
  w->windowedH_ = s.height;
  w->UpdateSize();
  if (!s.releaseIdleCodeOf.empty()) w->codeReleaser_ = std::make_unique<IdleCodeReleaser>(s.releaseIdleCodeOf);
  Log::Info(std::string("Window: ") + std::to_string(w->pixelW_) + "x" + std::to_string(w->pixelH_) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

Window::~Window() {
  // The context goes before its window, and SDL's hold on the window ends before the X window
  // beneath it is destroyed.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  x11::FilledWindow made{xDisplay_, xWindow_};
  x11::Destroy(made);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
  // Pixels can differ from window units: at a display scale of 2, a 1280x720 window has a
  // 2560x1440 drawable.
  SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
}

void Window::SetFocused(bool gained, SdlInput* input) {
  // One change can be reported twice, for example as a window event and as an app event on phones;
  // the handler runs only for the first.
  if (gained == focused_) return;
  focused_ = gained;
  // Keys let go while another window had focus would otherwise stay held.
  if (!gained && input) input->state().ReleaseAll();
  if (onFocus_) onFocus_(gained);
}

void Window::PostFocusEvent(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&e);
}

void Window::PollEvents(SdlInput* input) {
  // The window manager's close goes to the window's maker, not to SDL.
  if (xWindow_ && x11::CloseRequested({xDisplay_, xWindow_})) quit_ = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: {
            // SDL can send both events for one resize. The second finds the size unchanged, so the
            // handler is called once.
            int oldW = pixelW_, oldH = pixelH_;
            UpdateSize();
            if ((oldW != pixelW_ || oldH != pixelH_) && onResize_) onResize_(pixelW_, pixelH_);
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED, input);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            ++exposures_;
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        // Phones: going to the background is losing focus.
        SetFocused(e.type == SDL_APP_DIDENTERFOREGROUND, input);
        break;
      case SDL_KEYDOWN:
        // Key repeat is ignored, or holding F11 would keep toggling. The key still reaches the
        // input below.
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
        if (input) input->HandleEvent(e);
        break;
      default:
        if (input) input->HandleEvent(e);
        break;
    }
  }
  // Passed on at each poll, after the events, so input has both window units and pixels even when
  // no resize event came.
  if (input) {
    int ww, wh;
    SDL_GetWindowSize(window_, &ww, &wh);
    input->SetViewSize(ww, wh, pixelW_, pixelH_);
  }
}

void Window::SwapBuffers() {
  // Taken before the swap, since the back buffer's contents are undefined afterwards. The request
  // is cleared even if saving fails, so it is not retried on the next frame.
  if (!pendingShot_.empty()) {
    lastShotOk_ = SaveScreenshot(pendingShot_);
    pendingShot_.clear();
  }
  SDL_GL_SwapWindow(window_);
  if (codeReleaser_ && codeReleaser_->Tick(IdleCodeReleaser::Clock::now())) ReleaseIdleCompiler();
}

void Window::ReleaseIdleCompiler() {
  // Released first, so that the memory it frees is already on the heap when Trim runs.
  glReleaseShaderCompiler();
  Heap::Trim();
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  int oldW = pixelW_, oldH = pixelH_;
  UpdateSize();
  // The handler runs inside this call; a resize event arriving later for the same size does not
  // call it again.
  if ((oldW != pixelW_ || oldH != pixelH_) && onResize_) onResize_(pixelW_, pixelH_);
}

void Window::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  // Read before the switch, because afterwards the window has the desktop's size.
  if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    // A refusal leaves fullscreen_ as it was, so the same request can be made again.
    Log::Warning(std::string("Window: fullscreen change refused: ") + SDL_GetError());
    return;
  }
  // Without a window manager nothing else gives the window its size back.
  if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  fullscreen_ = on;
  int oldW = pixelW_, oldH = pixelH_;
  UpdateSize();
  if ((oldW != pixelW_ || oldH != pixelH_) && onResize_) onResize_(pixelW_, pixelH_);
}

bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  width = pixelW_;
  height = pixelH_;
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  // Rows are packed without padding, as the row arithmetic below expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows run bottom-up; images run top-down.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and then 1 and 3 change
  // places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + y * row;
    uint8_t* b = rgba.data() + (height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The window is opaque whatever alpha the UI left behind.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Window::SaveScreenshot(const std::string& path) const {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    Log::Error("Screenshot: cannot read the frame");
    return false;
  }
  // The last argument is the row stride in bytes, four per pixel, matching the tight rows
  // ReadPixels returns.
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    Log::Error("Screenshot: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace bw
