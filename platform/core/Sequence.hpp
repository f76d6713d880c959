#pragma once
// Timed sequences: C++20 coroutines that belong to a component.
//
//   bw::Sequence Countdown() {
//     while (fill > 0) { co_await bw::WaitSeconds(0.02f); fill -= 0.01f; }
//   }
//   handle = StartSequence(Countdown());
//
// A sequence runs at once up to its first wait. Game-time waits follow the
// global time scale (they stop while it is 0); real-time waits do not. A
// sequence ends when its component's object is deactivated or destroyed, or
// when it is stopped by handle.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace bw {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;           // game or real time at which the wait ends
    uint64_t frame = 0;         // frame in which a frame wait began
    std::function<bool()> predicate;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Identifies a started sequence; 0 is "none".
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

namespace detail {
double GameNow();
double RealNow();
uint64_t FrameNow();
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = FrameNow();
    p.predicate = std::move(predicate);
    if (kind == WaitKind::GameSeconds) p.until = GameNow() + seconds;
    if (kind == WaitKind::RealSeconds) p.until = RealNow() + seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time (scaled by the global time scale).
inline detail::WaitAwaiter WaitSeconds(float s) { return {WaitKind::GameSeconds, s, {}}; }
// Seconds of real time (ignores the time scale).
inline detail::WaitAwaiter WaitRealSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes after rendering, before destroys and scene loads of this frame.
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Resumes on the first frame in which `done` returns true (checked once a frame);
// used to await an asynchronous request.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> done) { return {WaitKind::Until, 0, std::move(done)}; }

}  // namespace bw
