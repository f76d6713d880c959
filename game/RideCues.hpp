#pragma once
// What the rider sees and hears when something scores or lands: a line of
// text that rises from the bike and fades ("+100 BACKFLIP"), and the named
// sound (through the sound switch). A landing after a flight is heard; the
// flight is read off the bike's ground ray each frame.
#include <string>

#include "game/RunState.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Text.hpp"

class RideCues : public bw::Component {
  BW_CLASS(RideCues)
 public:
  static bw::Ref<RideCues> instance;

  bw::Ref<bw::Text> cueText;    // a HUD label, hidden between cues
  float showSeconds = 1.2f;     // seconds of game time a cue stays
  float riseUnits = 90.f;       // canvas units it rises over that time
  float minAirSeconds = 0.4f;   // a shorter hop lands unheard

  // A flip that scored `points` in `run` (a run nobody hears, a replay,
  // shows and sounds nothing).
  static void Flip(const RunState& run, bool back, int points);
  // A gate passed, worth `points`.
  static void Gate(const RunState& run, int points);
  // The finish line reached.
  static void Finish(const RunState& run);

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

  const std::string& shown() const { return shown_; }  // the last cue's text

 private:
  void Show(const std::string& text, bw::Color color);

  std::string shown_;
  float age_ = -1;  // seconds since the cue; negative: none showing
  bw::Vec2 anchor_{0.5f, 0.5f};
  float air_ = 0;   // seconds the bike has been off the ground
};
