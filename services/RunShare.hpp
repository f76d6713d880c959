#pragma once
// The completion page's share of the run: the level, its time and score as
// the page shows them, and the game's store address, through the share
// sheet of the sharing wrapper (JFacebook). Tappable while the wrapper is live.
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

class RunShare : public bw::Component {
  BW_CLASS(RunShare)
 public:
  bw::Ref<bw::Text> timeText;   // the page's time label
  bw::Ref<bw::Text> scoreText;  // the page's score label

  void OnEnable() override;
  void ShareRun();  // the button's click
  // The message: "I finished level N in T with S points..." (no address).
  std::string Message() const;
};
