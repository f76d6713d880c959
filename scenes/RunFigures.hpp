#pragma once
// How far a run got, on the failure page: its time on the run clock and the
// distance the bike made from the start (metres along the level), filled
// each time the page comes up.
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

class RunFigures : public bw::Component {
  BW_CLASS(RunFigures)
 public:
  bw::Ref<bw::Text> timeText;
  bw::Ref<bw::Text> distanceText;

  void OnEnable() override;
};
