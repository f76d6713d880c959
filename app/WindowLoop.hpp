#pragma once
// The game in a window: events to input, frames at the display's rate, the
// scene drawn each frame. With a driver, frames advance only on its `step`
// and each stepped frame is drawn.
//
// Opening the window touches no engine state, so the caller may load the
// start scene on another thread meanwhile and join it before RunWindow.
#include <chrono>
#include <memory>
#include <optional>

#include "app/Options.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"

namespace bw {
class Engine;
}
class Driver;

struct GameWindow {
  std::chrono::steady_clock::time_point opening;  // when opening began
  std::unique_ptr<bw::Window> window;
  bw::Renderer renderer;  // declared after the window: destroyed while its context lives
};

// The window's settings for these options; `background`, the first
// screen's colour, fills the window as it appears.
bw::WindowSettings GameWindowSettings(const Options& opt, std::optional<bw::Color> background);

// Sets how many threads Mesa's software rasteriser starts with, for the
// frame-rate cap and the window's size. Call after Window::StartVideo and
// before any other thread starts (it sets the environment).
void ChooseRasteriserThreads(const bw::WindowSettings& ws);

// The window with its GL context and an initialised renderer; null, with a
// log line, when either cannot be made (the caller then runs headless).
// Call on the thread that will run the window.
std::unique_ptr<GameWindow> OpenGameWindow(const bw::WindowSettings& ws);

// Runs the game in `gw` until it quits; returns the exit code.
int RunWindow(GameWindow& gw, bw::Engine& engine, const Options& opt, Driver* driver);
