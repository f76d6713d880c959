// Page steps: what shows and hides, where hidden elements go, when enabled
// elements switch, and which clocks drive motions and fades.
#include <gtest/gtest.h>

#include "support/UiFixture.hpp"
#include "frontend/PageTween.hpp"
#include "frontend/TweenFade.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Tween.hpp"
#include "platform/ui/UiInput.hpp"

using namespace bw;

namespace {

// Builds pages out of single steps, shows them with TweenPage() or hides them with DeTweenPage(),
// and samples the elements as simulated time advances. The samples sit just before, at and after
// the moment a delay or motion should end, so the numbers depend on each step's time and delays. A
// second fixture drives TweenFade on its own, frame by frame, and checks opacity together with
// touch blocking. Each test starts from a fresh scene, and elements are put in their starting pose
// before the page is run.
struct Pages : UiScene {
  PageTween* page = nullptr;
  void SetUp() override {
    UiScene::SetUp();
    GameObject& root = engine.CreateObject("page", &canvas->transform());
    page = &root.AddComponent<PageTween>();
  }
  // Set further fields through the returned reference before adding another step: it refers into
  // tweeContents, and growing that list may move its entries.
  TweenComponentDetail& Step(GameObject& element, TweenType type, float time = 0.5f) {
    TweenComponentDetail& d = page->tweeContents.emplace_back();
    d.tweenObj = &element;
    d.tweenType = type;
    d.time = time;
    return d;
  }
  Vec3 Pos(const GameObject& o) const { return o.transform().localPosition(); }
};

}  // namespace

TEST_F(Pages, AnEmptyPageIsNotActivated) {
  // The root starts inactive so that an activation by TweenPage() would show. With no steps in the
  // list it has to stay off.
  page->gameObject().SetActive(false);
  page->TweenPage();
  EXPECT_FALSE(page->gameObject().activeSelf());
}

// Left and down are negative, right and up positive. The distance is 3048, or 2048 with a custom
// direction, and the other axes stay 0.
TEST_F(Pages, HiddenElementsGoAFixedDistanceToTheirSide) {
  struct Case {
    TweenDirection direction;
    bool custom;
    Vec3 expected;
  };
  const Case cases[] = {
      {TweenDirection::left, false, {-3048, 0, 0}}, {TweenDirection::right, false, {3048, 0, 0}},
      {TweenDirection::up, false, {0, 3048, 0}},    {TweenDirection::down, false, {0, -3048, 0}},
      {TweenDirection::left, true, {-2048, 0, 0}},  {TweenDirection::right, true, {2048, 0, 0}},
      {TweenDirection::up, true, {0, 2048, 0}},     {TweenDirection::down, true, {0, -2048, 0}},
  };
  for (const Case& c : cases) {
    TweenComponentDetail d;
    d.tweenDirection = c.direction;
    d.useCustomDirection = c.custom;
    EXPECT_EQ(d.GetDirection(), c.expected) << static_cast<int>(c.direction) << (c.custom ? " custom" : "");
  }
  Device::SetScreenSize(640, 360);  // a screen-independent distance
  GameObject& panel = Element("panel");
  Step(panel, TweenType::moveTo, 0.25f).tweenDirection = TweenDirection::left;
  // Hiding comes first so that showing has a way to travel: the panel goes from 0 to -3048, then
  // back to 0. Both ends are compared exactly, so a motion must land on its target and not just
  // near it.
  page->DeTweenPage();
  Seconds(0.25f);
  EXPECT_EQ(Pos(panel), (Vec3{-3048, 0, 0}));
  page->TweenPage();
  Seconds(0.25f);
  EXPECT_EQ(Pos(panel), (Vec3{0, 0, 0}));
}

TEST_F(Pages, EachKindShowsAndHidesItsElement) {
  GameObject& grow = Element("grow");
  GameObject& tall = Element("tall");
  GameObject& wide = Element("wide");
  GameObject& flag = Element("flag");
  Animator& animator = flag.AddComponent<Animator>();
  Step(grow, TweenType::scaleTo);
  Step(tall, TweenType::scaleToY);
  Step(wide, TweenType::scaleToX);
  Step(flag, TweenType::animator);
  // Starting at 0.5 on all axes makes an untouched axis visible: scaleToY gives (0.5, 1, 0.5) when
  // shown and (0.5, 0, 0.5) when hidden. A start at 1 or 0 could not tell the kinds apart.
  for (GameObject* o : {&grow, &tall, &wide}) o->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  page->TweenPage();
  EXPECT_TRUE(animator.GetBool("In")) << "animator steps act at once";
  Seconds(0.5f);
  EXPECT_EQ(grow.transform().localScale(), Vec3::One());
  EXPECT_EQ(tall.transform().localScale(), (Vec3{0.5f, 1, 0.5f}));
  EXPECT_EQ(wide.transform().localScale(), (Vec3{1, 0.5f, 0.5f}));
  page->DeTweenPage();
  // Checked before any time passes, since the animator flag drops at once while the scale steps
  // still need their half second.
  EXPECT_FALSE(animator.GetBool("In"));
  Seconds(0.5f);
  EXPECT_EQ(grow.transform().localScale(), Vec3::Zero());
  EXPECT_EQ(tall.transform().localScale(), (Vec3{0.5f, 0, 0.5f}));
  EXPECT_EQ(wide.transform().localScale(), (Vec3{0, 0.5f, 0.5f}));
  EXPECT_TRUE(page->gameObject().activeSelf()) << "the root stays active after hiding";
}

TEST_F(Pages, AnEnabledElementGoesTimePlusHalfASecondAfterHidingWhateverItsOutDelay) {
  GameObject& panel = Element("panel");
  TweenComponentDetail& d = Step(panel, TweenType::moveTo, 0.3f);
  d.enableOnTween = true;
  // Longer than the 0.8 s after which the element is switched off. If this delay were added to
  // that, the panel would still be active at the last check.
  d.outDelay = 1.0f;
  page->DeTweenPage();
  Seconds(0.75f);
  EXPECT_TRUE(panel.activeSelf());
  Seconds(0.125f);  // 0.875 s: past time + 0.5 = 0.8 s
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(Pos(panel), Vec3::Zero()) << "deactivated before its hide motion started";
}

TEST_F(Pages, AnEnabledElementAppearsWhenItsDelayedMotionStarts) {
  GameObject& panel = Element("panel");
  panel.SetActive(false);
  panel.transform().SetLocalPosition({-3048, 0, 0});
  TweenComponentDetail& d = Step(panel, TweenType::moveTo, 0.5f);
  d.enableOnTween = true;
  d.inDelay = 0.375f;
  page->TweenPage();
  // 0.25 s is short of the 0.375 s show delay, and the next 0.125 s reaches it exactly.
  Seconds(0.25f);
  EXPECT_FALSE(panel.activeSelf());
  Seconds(0.125f);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(Pos(panel), (Vec3{-3048, 0, 0})) << "its motion starts now";
  Seconds(0.25f);
  // Half of the 0.5 s motion has run, so the panel is halfway from -3048 to 0.
  EXPECT_NEAR(Pos(panel).x, -1524, 1e-2);

  // Hidden again before the show delay ran out, with the root switched off:
  // the pending activation ends without acting.
  panel.SetActive(false);
  page->TweenPage();
  page->gameObject().SetActive(false);
  // Well past the 0.375 s delay, so a pending activation that survived the switched-off root would
  // have acted by now.
  Seconds(1);
  page->gameObject().SetActive(true);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(Pages, TimeScaleZeroHoldsPageMotionsWhileFadesGoOn) {
  GameObject& panel = Element("panel");
  // Placed at its hidden position so that any motion during the pause would be seen.
  panel.transform().SetLocalPosition({0, -3048, 0});
  Step(panel, TweenType::moveTo, 0.5f);
  GameObject& shade = Element("shade");
  shade.AddComponent<Image>().color = {0.2f, 0.4f, 0.6f, 0};
  TweenFade& fade = shade.AddComponent<TweenFade>();
  TweenComponentDetail& f = Step(shade, TweenType::FadeTo, 0.5f);
  f.fadeImage = &fade;
  engine.SetTimeScale(0);  // paused
  page->TweenPage();
  Seconds(1);
  EXPECT_EQ(Pos(panel), (Vec3{0, -3048, 0}));
  // The fade completes although the time scale is 0. Only the alpha changes, from 0 to 1, and the
  // image keeps its own red, green and blue.
  EXPECT_EQ(shade.GetComponent<Image>()->color, (Color{0.2f, 0.4f, 0.6f, 1}));
  engine.SetTimeScale(1);
  // The full step time is still needed, because the paused second did not count towards the
  // motion.
  Seconds(0.5f);
  EXPECT_EQ(Pos(panel), Vec3::Zero());
}

// ---------------------------------------------------------------- TweenFade

namespace {

// A transparent panel lying over a button, with an Image and a CanvasGroup that TweenFade drives
// together. Whether the button can be tapped shows if the panel blocks touches.
struct Fades : UiScene {
  GameObject* panel = nullptr;
  TweenFade* fade = nullptr;
  Image* image = nullptr;
  CanvasGroup* group = nullptr;
  GameObject* below = nullptr;  // a button behind the faded panel
  void SetUp() override {
    UiScene::SetUp();
    below = &Element("below");
    below->AddComponent<bw::Button>();
    panel = &engine.CreateObject("panel", &canvas->transform());
    image = &panel->AddComponent<Image>();
    image->color = {1, 0.5f, 0.25f, 0};
    group = &panel->AddComponent<CanvasGroup>();
    fade = &panel->AddComponent<TweenFade>();
  }
};

}  // namespace

TEST_F(Fades, APendingCallOfTheOtherDirectionIsNotCancelled) {
  fade->SetDetail(true, 0.25f, 0, 0.5f);
  Seconds(0.125f);
  EXPECT_TRUE(fade->fade);
  // Counted from the start of the test, this call comes at 0.125 s and its DisableIt is due at
  // 0.625 s. The next SetDetail comes at 0.375 s and leaves it pending, so `fade` is still true at
  // 0.5 s and false at 0.75 s.
  fade->SetDetail(false, 0.25f, 0, 0.5f);   // DisableIt in 0.5 s
  Seconds(0.25f);
  fade->SetDetail(true, 0.25f, 0, 0.5f);    // cancels only pending EnableIt calls
  Seconds(0.125f);
  EXPECT_TRUE(fade->fade);
  Seconds(0.25f);
  EXPECT_FALSE(fade->fade) << "the earlier DisableIt still fired";
}

TEST_F(Fades, TouchBlockingSwitchesInTheFrameTheOpacityPassesItsEnd) {
  UiInput& input = engine.Service<UiInput>();

  engine.Step(1, 0.25f);  // at rest, faded out
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(input.Tap(*below), "");

  // At speed 1 a frame of 0.25 s changes the opacity by 0.25.
  fade->speed = 1;
  fade->EnableIt();
  const float expected[] = {0.25f, 0.5f, 0.75f, 1.f};
  for (float a : expected) {
    engine.Frame(0.25f);
    EXPECT_EQ(group->alpha, a);
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0.25f, a})) << "image and group show the same opacity";
    // Reaching exactly 1 in the fourth frame is not enough. Blocking starts only in the fifth,
    // when the opacity would go past 1 and is held there.
    EXPECT_FALSE(group->blocksRaycasts) << "not yet past 1 at " << a;
  }
  engine.Frame(0.25f);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(input.Tap(*below), "blocked by Canvas/panel");

  fade->DisableIt();
  engine.Frame(0.25f);
  EXPECT_FALSE(group->blocksRaycasts) << "a fade-out stops blocking in its first frame";
  EXPECT_EQ(group->alpha, 0.75f);

  fade->speed = 0;  // jumps
  fade->EnableIt();
  engine.Frame(0.25f);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->blocksRaycasts);
  fade->DisableIt();
  // With speed 0 the fade ends in a single frame even when no time passes in it.
  engine.Frame(0);
  EXPECT_EQ(group->alpha, 0.f);
}
