// A panel that keeps clear of another element: beside it while it is on
// screen (active under an enabled canvas of its own, drawn above), back in
// its place when it goes, and laid out again when the screen changes size.
// The expanding canvas keeps its whole reference on every screen.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/StayBeside.hpp"
#include "platform/ui/UiLayout.hpp"
#include "support/UiFixture.hpp"

using namespace bw;

namespace {

struct Beside : UiScene {
  GameObject* panel = nullptr;
  GameObject* card = nullptr;
  Canvas* adsCanvas = nullptr;
  void SetUp() override {
    UiScene::SetUp();
    panel = &Element("panel", nullptr, {0, 0}, {500, 400});
    GameObject& ads = engine.CreateObject("ads");
    adsCanvas = &ads.AddComponent<Canvas>();
    adsCanvas->sortOrder = 10;
    // A card at the right side: 600 wide, 24 from the edge.
    card = &engine.CreateObject("card", &ads.transform());
    auto& r = card->AddComponent<RectTransform>();
    r.SetAnchor({1, 0.5f}, {600, 600});
    r.SetAnchoredPosition({-324, 0});
    panel->AddComponent<StayBeside>().other = card;
  }
  UiRect Rect(const GameObject& o) {
    UiRect r;
    EXPECT_TRUE(UiLayout::ScreenRectOf(o, r));
    return r;
  }
};

TEST_F(Beside, MovesIntoTheFreePartWhileTheOtherIsUpAndBackWhenItGoes) {
  card->SetActive(false);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(Rect(*panel).Center().x, 640);
  struct Step {
    const char* what;
    bool active, canvasOn;
    float centreX;  // screen pixels
  };
  const Step steps[] = {
      {"card up", true, true, (1280 - 624) / 2.f},
      {"canvas off", true, false, 640},
      {"canvas on again", true, true, (1280 - 624) / 2.f},
      {"card hidden", false, true, 640},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    card->SetActive(s.active);
    adsCanvas->SetEnabled(s.canvasOn);
    Seconds(0.25f);
    EXPECT_NEAR(Rect(*panel).Center().x, s.centreX, 0.5);
    EXPECT_NEAR(Rect(*panel).Center().y, 360, 0.5);  // only sideways
  }
}

TEST_F(Beside, FollowsTheScreenSizeOnExpandingCanvases) {
  for (Canvas* c : {canvas->GetComponent<Canvas>(), adsCanvas}) c->expand = true;
  struct Case {
    int w, h;
    float scale;  // screen pixels per reference unit: the smaller ratio
  };
  for (const Case& c : {Case{1280, 720, 1}, Case{2400, 1080, 1.5f}, Case{1024, 768, 0.8f}, Case{2520, 1080, 1.5f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Device::SetScreenSize(c.w, c.h);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), c.scale);
    const UiRect p = Rect(*panel), k = Rect(*card);
    EXPECT_NEAR(k.x + k.w, c.w - 24 * c.scale, 0.5);
    EXPECT_NEAR(p.Center().x, k.x / 2, 0.5);
    EXPECT_LT(p.x + p.w, k.x);
    EXPECT_GE(p.x, 0);
    EXPECT_NEAR(p.h, 400 * c.scale, 0.5);
  }
}

}  // namespace
