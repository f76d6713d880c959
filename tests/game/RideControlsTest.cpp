// The control record as the recorded tracks hold it: only what changed is
// pressed or let go, and a lean still held is pressed again when the other
// lean is let go (which ends the lean pose's motion). A finger (the riding
// buttons) and a key on the same control are one press.
#include <gtest/gtest.h>

#include <vector>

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

TEST(RideControls, AFingerAndAKeyOnOneControlAreOnePress) {
  // Each step: the buttons' operation or the keys' mask, then what is held and whether the pose moves.
  struct Step {
    const char* what;
    void (*act)(RideControls&);
    uint8_t held;
    bool leftORright;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"finger lifts while the key holds",
       {{"key", [](RideControls& r) { r.HoldKeys(A); }, A, false},
        {"finger", [](RideControls& r) { r.Accelerate(); }, A, false},
        {"finger lifts", [](RideControls& r) { r.StopAcceleration(); }, A, false},
        {"key lets go", [](RideControls& r) { r.HoldKeys(0); }, 0, false}}},
      {"key lets go while the finger holds",
       {{"finger", [](RideControls& r) { r.StartBrake(); }, B, false},
        {"key", [](RideControls& r) { r.HoldKeys(B); }, B, false},
        {"key lets go", [](RideControls& r) { r.HoldKeys(0); }, B, false},
        {"finger lifts", [](RideControls& r) { r.StopBreak(); }, 0, false}}},
      {"a second holder of a lean does not press it again",
       {{"keys: both leans", [](RideControls& r) { r.HoldKeys(L | F); }, L | F, true},
        {"forward key lets go: the pose stops", [](RideControls& r) { r.HoldKeys(L); }, L, false},
        {"finger joins the held back lean", [](RideControls& r) { r.LeftRot(); }, L, false},
        {"back key lets go, the finger holds", [](RideControls& r) { r.HoldKeys(0); }, L, false},
        {"finger lifts", [](RideControls& r) { r.StopLeftRot(); }, 0, false}}},
      {"keys press and let go only what changed",
       {{"keys", [](RideControls& r) { r.HoldKeys(A | L); }, A | L, true},
        {"keys: lean swapped", [](RideControls& r) { r.HoldKeys(A | F); }, A | F, true},
        {"keys: none", [](RideControls& r) { r.HoldKeys(0); }, 0, false}}},
  };
  for (const Case& c : cases) {
    RideControls r;
    for (const Step& s : c.steps) {
      s.act(r);
      EXPECT_EQ(r.Held(), s.held) << c.what << ": " << s.what;
      EXPECT_EQ(r.leftORright, s.leftORright) << c.what << ": " << s.what;
    }
  }
}
