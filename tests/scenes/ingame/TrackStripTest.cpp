// The HUD's strip shows the level in profile: ground where the level has
// ground, nothing over its gaps, and a dot that goes with the bike.
#include "support/LevelRunFixture.hpp"

#include "game/TrackStrip.hpp"

TEST_F(LevelRun, TheTrackStripShowsTheLevelsGroundAndGapsAndTheBikeAlongIt) {
  Start(4);  // "Gap Jump": ground, a gap after the first kicker at 30-43 m, ...
  Frames(3);
  auto* strip = engine->Find("uiInGame")->GetComponent<TrackStrip>();
  ASSERT_TRUE(strip);
  ASSERT_TRUE(strip->built());
  const std::vector<float>& p = strip->profile();
  auto columnAt = [&](float x) {
    return static_cast<size_t>((x - strip->startX()) / (strip->endX() - strip->startX()) * p.size());
  };
  EXPECT_GT(p[columnAt(10)], 0.f) << "the start is ground";
  EXPECT_EQ(p[columnAt(37)], 0.f) << "the first gap is shown as one";
  EXPECT_GT(p[columnAt(60)], 0.f);
  EXPECT_GT(p[columnAt(225)], p[columnAt(60)]) << "the plateau stands higher";

  ASSERT_TRUE(strip->bikeDot);
  const float before = strip->bikeDot->anchoredPosition().x;
  ASSERT_EQ(Press("GameManager.Accelerate"), "");
  Seconds(3);
  EXPECT_GT(strip->bikeDot->anchoredPosition().x, before + 10) << "the dot rides along";
}
