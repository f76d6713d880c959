#pragma once
// The game window: an SDL window with an OpenGL ES 3.0 context, vsync,
// resizing, a fullscreen toggle (F11), focus events and PNG screenshots.
// Works under X11 (Xvfb included) and with SDL_VIDEODRIVER=offscreen.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/CodePages.hpp"

struct SDL_Window;

namespace bw {

class SdlInput;

struct WindowSettings {
  std::string title = "Brindlewisp";
  int width = 1280;  // window units (pixels on a normal display)
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless
  bool resizable = true;
  bool vsync = true;
  bool visible = true;
  int msaaSamples = 0;  // 0: no multisampling
  // Loaded libraries whose file name contains one of these have their code
  // pages handed back to the page cache whenever shader compiling has
  // settled (IdleCodeReleaser, CodePages.hpp): libLLVM and the driver for
  // Mesa's software renderer. At the same moment the GL shader compiler is
  // released (ReleaseIdleCompiler). Empty: all of it stays resident.
  std::vector<std::string> releaseIdleCodeOf;
  // The first screen's colour (RGB bytes). Under X11 the window is made and
  // shown filled with it before the GL and its driver load (the X server
  // paints it as the window appears), so the picture is up some 60 ms
  // sooner on a software renderer; the GL then draws on that same window.
  std::optional<std::array<uint8_t, 3>> background;
};

class Window {
 public:
  // Null, with one log line, if SDL or the GL context cannot be created.
  static std::unique_ptr<Window> Open(const WindowSettings& settings = {});
  // Starts SDL's video once for the process, ahead of Open. Its start sets
  // the process locale for a moment (for the input method), which races with
  // any other running thread, so call it before starting threads that Open
  // is to overlap. False when video cannot start (Open then says why).
  // Given the settings Open will get, under X11 the window filled with their
  // background is shown first (SDL's video start takes some 15 ms); Open
  // takes that window.
  static bool StartVideo(const WindowSettings* show = nullptr);
  // The first display's size in pixels (after StartVideo), or 0x0.
  static void DesktopSize(int& width, int& height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's queue: close, resize, focus and F11 are handled here; all
  // input goes to `input` (may be null). Focus loss releases held input.
  void PollEvents(SdlInput* input);
  // Shows the frame; a screenshot requested since the last call is taken first.
  void SwapBuffers();
  // Frees what the GL shader compiler keeps between compiles (Mesa: its
  // library of built-in functions, some 6 MB, built again by the next
  // compile) and hands the freed heap back. SwapBuffers calls it whenever
  // compiling has settled, if releaseIdleCodeOf is set.
  void ReleaseIdleCompiler();

  // When the window appeared already filled with `background`; none when
  // it did not (no background given, not X11, or the X server's window
  // could not take the GL and a plain one was made instead).
  std::optional<std::chrono::steady_clock::time_point> backgroundShownAt() const { return backgroundShownAt_; }

  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  bool focused() const { return focused_; }
  // Times the window system said the window's picture was lost (uncovered,
  // restored); a loop that skips still frames draws again when it changes.
  uint64_t exposures() const { return exposures_; }

  // The drawable in pixels (what the renderer fills and the UI lays out in).
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  void SetSize(int width, int height);
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // False when the driver refused a swap interval (Xvfb has no vblank).
  bool vsyncActive() const { return vsync_; }

  // Called with true / false when the window gains / loses input focus.
  void SetFocusHandler(std::function<void(bool)> handler) { onFocus_ = std::move(handler); }
  // Queues a focus change as the system would send it (tests, tools); it is
  // handled by the next PollEvents.
  void PostFocusEvent(bool gained);
  // Called with the new drawable size after a resize or fullscreen change.
  void SetResizeHandler(std::function<void(int, int)> handler) { onResize_ = std::move(handler); }

  // The back buffer (what the last Render drew, before SwapBuffers) as
  // top-down RGBA rows.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // PNG of the back buffer now; false with a log line on failure.
  bool SaveScreenshot(const std::string& path) const;
  // PNG of the next frame, taken in SwapBuffers.
  void RequestScreenshot(std::string path) { pendingShot_ = std::move(path); }
  // Outcome of the last requested screenshot (true until one fails).
  bool lastScreenshotOk() const { return lastShotOk_; }

 private:
  Window() = default;
  void UpdateSize();
  void SetFocused(bool gained, SdlInput* input);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  // The X window made here and the connection that made it (SDL leaves
  // windows it did not make in place).
  void* xDisplay_ = nullptr;
  unsigned long xWindow_ = 0;
  std::optional<std::chrono::steady_clock::time_point> backgroundShownAt_;
  int pixelW_ = 0, pixelH_ = 0;
  int windowedW_ = 0, windowedH_ = 0;  // size to return to from fullscreen
  bool fullscreen_ = false;
  bool focused_ = true;
  uint64_t exposures_ = 0;
  bool quit_ = false;
  bool vsync_ = false;
  bool lastShotOk_ = true;
  std::string pendingShot_;
  std::function<void(bool)> onFocus_;
  std::function<void(int, int)> onResize_;
  std::unique_ptr<IdleCodeReleaser> codeReleaser_;
};

}  // namespace bw
