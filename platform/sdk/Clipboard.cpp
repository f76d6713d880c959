#include "platform/sdk/Clipboard.hpp"

#include <SDL.h>

#include <mutex>

#include "platform/device/Log.hpp"

namespace bw {

namespace {

struct ClipboardState {
  std::mutex mutex;
  std::string text;
};

ClipboardState& State() {
  static auto* state = new ClipboardState;
  return *state;
}

}  // namespace

void Clipboard::SetText(const std::string& text) {
  {
    ClipboardState& s = State();
    std::lock_guard lock(s.mutex);
    s.text = text;
  }
  // Only a running video subsystem has a clipboard; headless runs keep the copy above.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning(std::string("Clipboard: ") + SDL_GetError());
}

std::string Clipboard::Text() {
  ClipboardState& s = State();
  std::lock_guard lock(s.mutex);
  return s.text;
}

void Clipboard::Reset() {
  ClipboardState& s = State();
  std::lock_guard lock(s.mutex);
  s.text.clear();
}

}  // namespace bw
