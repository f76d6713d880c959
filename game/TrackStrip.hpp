#pragma once
// A strip along the bottom of the HUD with the whole level in profile: the
// ground's height from start to finish as columns, the gates and the finish
// as marks, and a dot where the bike is, so what comes next is always in
// view. The profile is read once, by casting rays down onto the level's
// static ground, as soon as the level stands.
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/RectTransform.hpp"

class TrackStrip : public bw::Component {
  BW_CLASS(TrackStrip)
 public:
  bw::Ref<bw::RectTransform> area;    // the strip; its size is the drawing's
  bw::Ref<bw::RectTransform> bikeDot;  // made with the profile, moved along the strip each frame
  int columns = 96;

  void OnUpdate() override;

  bool built() const { return built_; }
  float startX() const { return x0_; }  // metres: the strip's left edge
  float endX() const { return x1_; }    // metres: its right edge (past the finish)
  // The column heights as drawn, 0..1 of the strip's height (0: no ground).
  const std::vector<float>& profile() const { return profile_; }

 private:
  bool Build();

  bool built_ = false;
  int frames_ = 0;
  float x0_ = 0, x1_ = 1;
  std::vector<float> profile_;
};
