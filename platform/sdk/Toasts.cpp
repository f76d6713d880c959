/*
 * Records each toast with its time and writes a log line, whether or not there is an engine; the
 * overlay's queue gets it only when Ensure returns one. Reset empties the records and leaves that
 * queue as it is.
 */
#include "platform/sdk/Toasts.hpp"

#include "platform/device/Clock.hpp"
#include "platform/device/Log.hpp"
#include "platform/sdk/PlatformOverlay.hpp"

namespace bw {

namespace {

std::vector<Toasts::Shown>& Records() {
  static auto* records = new std::vector<Toasts::Shown>;
  return *records;
}

}  // namespace

void Toasts::Show(const std::string& text, Length length) {
  Records().push_back({text, length, Clock::FormatUtc(Clock::UtcNow())});
  Log::Info("Toast: " + text);
  if (PlatformOverlay* o = PlatformOverlay::Ensure())
    o->QueueToast(text, length == Length::Long ? PlatformOverlay::kToastLongSeconds : PlatformOverlay::kToastShortSeconds);
}

std::vector<Toasts::Shown> Toasts::All() { return Records(); }

void Toasts::Reset() { Records().clear(); }

}  // namespace bw
