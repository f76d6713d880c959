// The control record as the recorded tracks hold it: only what changed is
// pressed or let go, and a lean still held is pressed again when the other
// lean is let go (which ends the lean pose's motion).
#include <gtest/gtest.h>

#include "game/RideControls.hpp"

namespace {

constexpr uint8_t A = InputTrack::kAccelerate, B = InputTrack::kBrake, L = InputTrack::kLeanBack,
                  F = InputTrack::kLeanForward;

}  // namespace

TEST(RideControls, HoldingATrackStepPressesAndLetsGoOnlyWhatChanged) {
  struct Case {
    const char* what;
    uint8_t was, now;
    bool leftORright;  // the lean pose moves afterwards
  };
  const Case cases[] = {
      {"throttle on", 0, A, false},
      {"lean back pressed", A, A | L, true},
      {"both leans, then forward let go: back is pressed again", L | F, L, true},
      {"the last lean let go", L, 0, false},
      {"brake and lean forward together", 0, B | F, true},
  };
  for (const Case& c : cases) {
    RideControls r;
    r.Hold(c.was, 0);
    r.Hold(c.now, c.was);
    EXPECT_EQ(r.Held(), c.now) << c.what;
    EXPECT_EQ(r.leftORright, c.leftORright) << c.what;
  }
}

TEST(RideControls, AStoredRunSetsTheHeldControlsAndLeavesThePoseToItsOwnRecord) {
  RideControls r;
  r.Set(A | L);
  EXPECT_EQ(r.Held(), A | L);
  EXPECT_FALSE(r.leftORright) << "the frame update would move the pose the stored run brings";
}
