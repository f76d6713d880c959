// Layout and touches: screen rectangles from canvas scaling, anchors, pivots,
// sizes, positions and scales; which element a touch reaches; why a tap fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiInput.hpp"

using namespace bw;

namespace {

// Collects what buttons report, so that layout and touch tests can compare whole sequences of
// events. A touch enters through UiInput in screen pixels, is matched against the elements'
// rectangles, and the button it reaches calls TouchLog, which adds a line here. Tests read the
// list through the fixture's Heard, which also empties it. The driver's Tap, Press and Release
// give an empty string on success and otherwise the reason for refusing.
std::vector<std::string> gHeard;

class TouchLog : public Component {
  BW_CLASS(TouchLog)
 public:
  void Hit(int n) { gHeard.push_back("hit " + std::to_string(n)); }
  void Down(int n) { gHeard.push_back("down " + std::to_string(n)); }
  void Up(int n) { gHeard.push_back("up " + std::to_string(n)); }
};
// Listeners are attached by these names, and the same names appear in binding labels such as
// "TouchLog.Hit(4)".
BW_REFLECT(TouchLog) {
  r.Method<&TouchLog::Hit>("Hit").Method<&TouchLog::Down>("Down").Method<&TouchLog::Up>("Up");
}

struct Touches : UiScene {
  TouchLog* log = nullptr;
  UiInput* input = nullptr;
  void SetUp() override {
    UiScene::SetUp();
    gHeard.clear();
    log = &engine.CreateObject("log").AddComponent<TouchLog>();
    input = &engine.Service<UiInput>();
  }
  // The position is the offset of the button's centre from its parent's centre, y up. On the 1280
  // by 720 screen {300, 0} is therefore pixel (940, 360). The image gives touches something to
  // land on, and one number marks all three events of a button.
  GameObject& MakeButton(const std::string& name, int n, GameObject* parent = nullptr, Vec2 pos = {},
                         Vec2 size = {100, 100}) {
    GameObject& o = Element(name, parent, pos, size);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.AddListener(*log, "Hit", {Value(n)});
    b.AddPressListener(*log, "Down", {Value(n)});
    b.AddReleaseListener(*log, "Up", {Value(n)});
    return o;
  }
  // Taking the list also clears it, so each check sees just the events since the last one. A bare
  // call throws away events a test does not care about.
  std::vector<std::string> Heard() { return std::exchange(gHeard, {}); }
  // Pixels count from the top left, y down. Both halves of the touch happen without a frame
  // between them, and the click comes with the release.
  void TouchAt(Vec2 px) {
    input->PointerDown(0, px);
    input->PointerUp(0, px);
  }
};

}  // namespace

TEST_F(Touches, ScreenRectanglesFollowCanvasScaleAnchorsPivotsAndParents) {
  GameObject& panel = Element("panel", nullptr, {100, 50}, {400, 200});
  GameObject& corner = Element("corner", &panel, {0, 0}, {40, 20});
  auto& crt = *corner.GetComponent<RectTransform>();
  // Equal anchors fix the corner to one point instead of stretching it. With the pivot in its own
  // top-right corner too, position {0, 0} puts the two corners together: x = 940 - 40 = 900.
  crt.anchorMin = crt.anchorMax = {1, 1};  // the panel's top-right corner
  crt.pivot = {1, 1};
  GameObject& fill = Element("fill", &panel);
  fill.GetComponent<RectTransform>()->Stretch(10);
  GameObject& plain = engine.CreateObject("plain", &panel.transform());  // no RectTransform: stretches

  struct Case {
    const char* what;
    int screenW, screenH;
    Vec3 panelScale;
    const GameObject* object;
    UiRect expected;
  };
  // The panel's centre is at (640 + 100, 360 - 50) = (740, 310), and half its size less gives
  // (540, 210). At half scale it spans 200 by 100 about that centre, so its top-right corner moves
  // to (840, 260). On the 2560 by 720 screen the ratios are 2 and 1, and their even blend is
  // sqrt(2), not the average 1.5.
  const Case cases[] = {
      {"centred element", 1280, 720, {1, 1, 1}, &panel, {540, 210, 400, 200}},
      {"anchored in the parent's corner", 1280, 720, {1, 1, 1}, &corner, {900, 210, 40, 20}},
      {"stretched with an inset", 1280, 720, {1, 1, 1}, &fill, {550, 220, 380, 180}},
      {"plain object covers its parent", 1280, 720, {1, 1, 1}, &plain, {540, 210, 400, 200}},
      {"parent scale scales about the parent's pivot", 1280, 720, {0.5f, 0.5f, 1}, &corner, {820, 260, 20, 10}},
      {"twice the screen: twice the pixels", 2560, 1440, {1, 1, 1}, &panel, {1080, 420, 800, 400}},
      {"a wider screen scales by the blend of both ratios", 2560, 720, {1, 1, 1}, &panel,
       {1280 + std::sqrt(2.f) * -100, 360 - std::sqrt(2.f) * 150, std::sqrt(2.f) * 400, std::sqrt(2.f) * 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Screen size and scale are set afresh for each row, and no frame follows: ScreenRect has to
    // answer from the current values.
    Device::SetScreenSize(c.screenW, c.screenH);
    panel.transform().SetLocalScale(c.panelScale);
    UiRect r = input->ScreenRect(*c.object);
    EXPECT_NEAR(r.x, c.expected.x, 1e-2);
    EXPECT_NEAR(r.y, c.expected.y, 1e-2);
    EXPECT_NEAR(r.w, c.expected.w, 1e-2);
    EXPECT_NEAR(r.h, c.expected.h, 1e-2);
  }
}

TEST_F(Touches, TheTopmostButtonGetsTheTouch) {
  GameObject& lower = MakeButton("lower", 1);
  // Covers x from 610 to 710 while the lower one covers 590 to 690. Pixel 640 is therefore on
  // both, and 595 on the lower one alone.
  GameObject& upper = MakeButton("upper", 2, nullptr, {20, 0});  // later in hierarchy: in front
  TouchAt({640, 360});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"down 2", "up 2", "hit 2"}));
  EXPECT_EQ(input->Tap(lower), "blocked by Canvas/upper");
  TouchAt({595, 360});  // only the lower one is there
  // Nothing from the refused tap before it appears here: a blocked tap sends no events.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"down 1", "up 1", "hit 1"}));

  // Sort order before hierarchy order: a later canvas of lower order is behind.
  canvas->GetComponent<Canvas>()->sortOrder = 10;
  GameObject& overlay = engine.CreateObject("Overlay");
  Canvas& oc = overlay.AddComponent<Canvas>();
  // Lower than the first canvas's 10, so this canvas stays behind although it was created later.
  oc.sortOrder = 5;
  GameObject& front = MakeButton("front", 3, &overlay);
  EXPECT_EQ(input->Tap(front), "blocked by Canvas/upper");
  // Counts from the next touch on, without a frame in between.
  oc.sortOrder = 20;
  TouchAt({640, 360});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"down 3", "up 3", "hit 3"}));
  EXPECT_EQ(input->Tap(upper), "blocked by Overlay/front");
  EXPECT_EQ(input->Tap(front), "");
}

TEST_F(Touches, ABlockingGroupStopsTouchesAndANonBlockingOneLetsThemThrough) {
  GameObject& button = MakeButton("button", 1);
  // A fade panel over the whole screen, in front of the button.
  GameObject& panel = engine.CreateObject("fadePanel", &canvas->transform());
  panel.AddComponent<Image>().color = {0, 0, 0, 0.5f};
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  GameObject& onPanel = MakeButton("onPanel", 2, &panel, {300, 0});

  EXPECT_EQ(input->Tap(button), "blocked by Canvas/fadePanel");
  TouchAt({640, 360});
  EXPECT_TRUE(Heard().empty()) << "the panel's image takes the touch";

  group.blocksRaycasts = false;  // fading out: transparent to touches
  group.alpha = 0.3f;
  TouchAt({640, 360});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"down 1", "up 1", "hit 1"}));
  EXPECT_EQ(input->Tap(button), "");
  // Drops the events of the successful tap, so that the next check starts from an empty list.
  Heard();
  EXPECT_EQ(input->Tap(onPanel), "touches pass through Canvas/fadePanel")
      << "a group that lets touches through also switches off its own buttons";
  // The centre of onPanel, with no other button beneath it: the touch passes through and reaches
  // nobody.
  TouchAt({940, 360});
  EXPECT_TRUE(Heard().empty());

  // The same panel without a raycast image blocks nothing even while blocking.
  group.blocksRaycasts = true;
  // Blocking needs an image that takes touches; the group alone has no area to stop them with.
  panel.GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(input->Tap(button), "");
  Heard();
}

TEST_F(Touches, AButtonThatCannotBeTouchedSaysWhy) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture and get all they may change as
    // arguments.
    void (*breakIt)(GameObject& button, GameObject& page, Canvas& canvas);
    std::string reason;
  };
  // Each row breaks one thing on a fresh page. The first breaks nothing and shows that the setup
  // works. A y scale of 0 leaves a rectangle without height, which is reported like one outside
  // the screen.
  const Case cases[] = {
      {"touchable", [](GameObject&, GameObject&, Canvas&) {}, ""},
      {"inactive", [](GameObject& b, GameObject&, Canvas&) { b.SetActive(false); }, "not active"},
      {"inactive parent", [](GameObject&, GameObject& p, Canvas&) { p.SetActive(false); }, "not active"},
      {"canvas off", [](GameObject&, GameObject&, Canvas& c) { c.SetEnabled(false); },
       "not active (canvas Canvas is off)"},
      {"not interactable", [](GameObject& b, GameObject&, Canvas&) { b.GetComponent<Button>()->interactable = false; },
       "not interactable"},
      {"group not interactable",
       [](GameObject&, GameObject& p, Canvas&) { p.AddComponent<CanvasGroup>().interactable = false; },
       "not interactable"},
      {"slid off screen", [](GameObject&, GameObject& p, Canvas&) { p.transform().SetLocalPosition({-3048, 0, 0}); },
       "off screen"},
      {"scaled to nothing", [](GameObject& b, GameObject&, Canvas&) { b.transform().SetLocalScale({1, 0, 1}); },
       "off screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& page = Element("page", nullptr, {}, {600, 400});
    GameObject& button = MakeButton("b", 7, &page);
    c.breakIt(button, page, *canvas->GetComponent<Canvas>());
    EXPECT_EQ(input->Tap(button), c.reason);
    // A click that goes through is three events: down, up and hit. A refused one must leave none.
    EXPECT_EQ(Heard().size(), c.reason.empty() ? 3u : 0u);
    TouchAt(input->ScreenRect(button).Center());
    EXPECT_EQ(Heard().size(), c.reason.empty() ? 3u : 0u) << "a real touch agrees with the tap";
    // The canvas is shared by all rows, so switching it off has to be undone here; other damage
    // goes with the page.
    canvas->GetComponent<Canvas>()->SetEnabled(true);
    engine.Destroy(page);
    // Lets a frame pass before the next row builds its page under the same name.
    engine.Step(1);
  }
  GameObject& loose = engine.CreateObject("loose");
  loose.AddComponent<Button>();
  EXPECT_EQ(input->Tap(loose), "not on a canvas");
  EXPECT_EQ(input->Tap(*canvas), "not a button");
}

TEST_F(Touches, EachFingerHoldsItsOwnButton) {
  GameObject& gas = MakeButton("gas", 1, nullptr, {300, 0});
  GameObject& brake = MakeButton("brake", 2, nullptr, {-300, 0});
  // Taken while both buttons are active, since the gas position is used again after that button is
  // switched off.
  const Vec2 gasAt = input->ScreenRect(gas).Center(), brakeAt = input->ScreenRect(brake).Center();

  input->PointerDown(0, gasAt);
  input->PointerDown(1, brakeAt);
  EXPECT_TRUE(gas.GetComponent<Button>()->pressed());
  EXPECT_EQ(Heard(), (std::vector<std::string>{"down 1", "down 2"}));
  input->PointerMove(1, {640, 360});  // slides off the brake and lifts elsewhere: no click
  input->PointerUp(1, {640, 360});
  // The brake is let go without a hit, because the finger lifted away from it.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"up 2"}));
  EXPECT_TRUE(gas.GetComponent<Button>()->pressed()) << "the other finger still holds";

  // A held button that goes away is let go by the end of the frame.
  gas.SetActive(false);
  engine.Step(1);
  // Let go, but not clicked: there is an up and no hit.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"up 1"}));
  input->PointerUp(0, gasAt);
  // The finger lifts later from a button already let go, and no second up follows.
  EXPECT_TRUE(Heard().empty());

  // The driver's holds go the same way.
  EXPECT_EQ(input->Press(gas), "not active");
  // Unlike Tap, this holds the button until Release, which is what completes the click.
  EXPECT_EQ(input->Press(brake), "");
  EXPECT_EQ(input->Release(gas), "not pressed");
  EXPECT_EQ(input->Release(brake), "");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"down 2", "up 2", "hit 2"}));
  EXPECT_EQ(input->Release(brake), "not pressed");
}

TEST_F(Touches, ButtonsAreFoundByTheLabelOfWhatTheyDo) {
  GameObject& hidden = MakeButton("hidden", 4);
  hidden.SetActive(false);
  GameObject& shown = MakeButton("shown", 4);
  MakeButton("other", 5);
  EXPECT_EQ(shown.GetComponent<Button>()->BindingLabels().front(), "TouchLog.Hit(4)");
  // Inactive buttons are found too, but after the active ones: shown comes first although hidden
  // was made earlier.
  EXPECT_EQ(input->FindByBinding("TouchLog.Hit(4)"), (std::vector<GameObject*>{&shown, &hidden}));
  EXPECT_EQ(input->FindByBinding("TouchLog.Down(5)").size(), 1u);
  // The whole label has to match, arguments included.
  EXPECT_TRUE(input->FindByBinding("TouchLog.Hit").empty());
  // Despite its name this removes the click listeners only; press bindings stay, as the last check
  // shows.
  shown.GetComponent<Button>()->RemoveAllListeners();
  EXPECT_EQ(input->FindByBinding("TouchLog.Hit(4)"), (std::vector<GameObject*>{&hidden}));
  EXPECT_EQ(input->FindByBinding("TouchLog.Down(4)"), (std::vector<GameObject*>{&shown, &hidden}))
      << "its press binding is still there";
}
