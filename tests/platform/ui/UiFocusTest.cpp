// Key focus on the UI: where it starts, how the arrows move it over a page of
// buttons, that it skips what a touch could not click, and that confirming
// clicks through the touch path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.hpp"
#include "platform/render/Icons.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiFocus.hpp"
#include "platform/ui/UiInput.hpp"

using namespace bw;

namespace {

std::vector<int> gClicked;

class FocusLog : public Component {
  BW_CLASS(FocusLog)
 public:
  void Hit(int n) { gClicked.push_back(n); }
};
BW_REFLECT(FocusLog) { r.Method<&FocusLog::Hit>("Hit"); }

// A page of buttons 1..6 in two rows (y up in reference units):
//   1 2 3      (y = 100)
//   4 5 6      (y = -100), and 7 far right of 6, behind a panel
struct Focus : UiScene {
  FocusLog* log = nullptr;
  UiFocus* focus = nullptr;
  std::vector<GameObject*> buttons{nullptr};
  void SetUp() override {
    UiScene::SetUp();
    gClicked.clear();
    log = &engine.CreateObject("log").AddComponent<FocusLog>();
    focus = &engine.Service<UiFocus>();
    for (int i = 1; i <= 6; ++i) Make(i, {(i - 1) % 3 * 200.f - 200, i <= 3 ? 100.f : -100.f});
    Make(7, {500, -100});
    GameObject& cover = Element("cover", nullptr, {500, -100}, {160, 160});
    cover.AddComponent<Image>();
  }
  void Make(int n, Vec2 at) {
    GameObject& o = Element("b" + std::to_string(n), nullptr, at, {120, 80});
    o.AddComponent<Image>();
    o.AddComponent<Button>().AddListener(*log, "Hit", {Value(n)});
    buttons.push_back(&o);
  }
  int Focused() {
    GameObject* o = focus->focused();
    for (size_t i = 1; i < buttons.size(); ++i)
      if (buttons[i] == o) return static_cast<int>(i);
    return 0;
  }
};

const Vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};

}  // namespace

TEST_F(Focus, TheFirstMoveFocusesThePreferredButtonElseTheOneNearestTheCentre) {
  EXPECT_FALSE(focus->visible());
  focus->Move(kRight);
  EXPECT_EQ(Focused(), 2);  // nearest the screen's centre; the first press only shows it
  EXPECT_TRUE(focus->visible());
  focus->preferred = {"FocusLog.Hit(9)", "FocusLog.Hit(6)"};
  engine.Service<UiInput>().PointerDown(1, {10, 10});  // a touch hides the ring
  EXPECT_FALSE(focus->visible());
  buttons[2]->SetActive(false);  // the focused one goes: the next move starts afresh
  focus->Move(kLeft);
  EXPECT_EQ(Focused(), 6);
}

TEST_F(Focus, ArrowsMoveAlongRowsAndColumnsAndStopAtTheEdges) {
  focus->Move(kUp);
  ASSERT_EQ(Focused(), 2);
  struct Step {
    Vec2 dir;
    int then;
  };
  // 7 sits behind a panel: no touch reaches it, so the focus never does.
  for (Step s : {Step{kLeft, 1}, Step{kLeft, 1}, Step{kDown, 4}, Step{kRight, 5}, Step{kRight, 6}, Step{kRight, 6},
                 Step{kUp, 3}, Step{kUp, 3}, Step{kLeft, 2}})
    EXPECT_EQ(focus->Move(s.dir) ? Focused() : -1, s.then);
}

TEST_F(Focus, ConfirmClicksTheFocusedButtonThroughTheTouchPath) {
  EXPECT_EQ(focus->Confirm(), "nothing focused");
  focus->Move(kDown);
  focus->Move(kDown);
  EXPECT_EQ(Focused(), 5);
  EXPECT_EQ(focus->Confirm(), "");
  EXPECT_EQ(gClicked, std::vector<int>{5});
  buttons[5]->GetComponent<Button>()->interactable = false;
  EXPECT_EQ(focus->Confirm(), "nothing focused");
  EXPECT_EQ(gClicked.size(), 1u);
}

// The built-in icons are shapes: solid where the shape is, clear around it.
TEST(Icons, EachIconIsItsShapeOnAClearSquare) {
  struct Case {
    const char* name;
    float cx, cy;  // a point inside the shape, as a share of the size from the top left
  };
  for (Case c : {Case{"star", 0.5f, 0.5f}, Case{"lock", 0.2f, 0.7f}, Case{"coin", 0.5f, 0.1f}, Case{"circle", 0.5f, 0.5f},
                 Case{"check", 0.42f, 0.72f}, Case{"left", 0.34f, 0.5f}, Case{"gear", 0.5f, 0.2f},
                 Case{"switch_on", 0.5f, 0.5f}, Case{"close", 0.5f, 0.5f}}) {
    SCOPED_TRACE(c.name);
    const int n = 64;
    std::vector<uint8_t> px = Icons::Rasterize(c.name, n);
    ASSERT_EQ(px.size(), static_cast<size_t>(n * n * 4));
    auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * n + x) * 4 + 3]; };
    EXPECT_EQ(alpha(static_cast<int>(c.cx * n), static_cast<int>(c.cy * n)), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(n - 1, n - 1), 0);
  }
  EXPECT_TRUE(Icons::Rasterize("no such icon", 64).empty());
  EXPECT_FALSE(Icons::Has("no such icon"));
}
