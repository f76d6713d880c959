// Pop-ups: the message pop-up's action label, the star row and the direct
// rate button, and what reaches the store and the preference store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.hpp"
#include "frontend/PopUpManager.hpp"
#include "platform/prefs/Prefs.hpp"

using namespace bw;

namespace {

const char* kStore = "market://details?id=com.brindlewisp.stunt";

// A manager wired by hand to two pages, four labels and five grey stars. There is no menu in the
// scene, so closing a page has nothing to report to.
struct PopUps : UiScene {
  PopUpManager* pm = nullptr;
  GameObject* popUpWindow = nullptr;  // what popUpPage scales in and out
  GameObject* rateWindow = nullptr;

  void SetUp() override {
    UiScene::SetUp();
    Prefs::DeleteAll();
    PageTween& popUp = Page("popUpPage", popUpWindow);
    PageTween& rate = Page("ratePage", rateWindow);
    GameObject& o = engine.CreateObject("PopUpManager");
    // Lives until SetUp returns, so it spans both adding the manager and filling in its
    // references.
    Engine::ConstructionScope scope(engine);
    pm = &o.AddComponent<PopUpManager>();
    pm->popUpPage = &popUp;
    pm->ratePage = &rate;
    for (const char* name : {"header", "top", "bottom", "buttonText"})
      Label(name) = &Element(name, popUpWindow).AddComponent<Text>();
    for (int i = 0; i < 5; ++i) {
      Image& star = Element("star" + std::to_string(i), rateWindow).AddComponent<Image>();
      star.color = {0.3f, 0.3f, 0.3f, 1};
      pm->stars.push_back(&star);
    }
  }
  // Returns the manager's slot itself, so SetUp can assign through it. Any name other than the
  // first three gives buttonText.
  Ref<Text>& Label(const std::string& name) {
    if (name == "header") return pm->header;
    if (name == "top") return pm->topContent;
    if (name == "bottom") return pm->bottomContent;
    return pm->buttonText;
  }
  // Builds a page in its hidden state, with the root inactive and the window at scale zero, and
  // hands the window back through `window`.
  PageTween& Page(const std::string& name, GameObject*& window) {
    GameObject& root = engine.CreateObject(name, &canvas->transform());
    root.SetActive(false);
    window = &Element("window", &root);
    window->transform().SetLocalScale(Vec3::Zero());
    PageTween& p = root.AddComponent<PageTween>();
    TweenComponentDetail& d = p.tweeContents.emplace_back();
    d.tweenObj = window;
    d.tweenType = TweenType::scaleTo;
    d.time = 0.25f;
    return p;
  }
  // Both conditions are needed: a root stays active after its page has been hidden, and a window
  // still growing does not count as shown.
  bool Shown(const GameObject* window) const {
    return window->transform().parent()->gameObject().activeSelf() && window->transform().localScale() == Vec3::One();
  }
};

}  // namespace

TEST_F(PopUps, TheActionLabelChoosesBetweenRatingAndOnlyClosing) {
  struct Case {
    const char* label;
    std::vector<std::string> urls;
  };
  // The label is matched exactly, capitals included: "RATE" opens the store while "rate" merely
  // closes.
  const Case cases[] = {{"RATE", {kStore}}, {"OK", {}}, {"rate", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Device::ClearOpenedUrls();
    // Fills all four texts first, so that one the second call failed to replace would show.
    pm->PopUpContent("Old", "old", "old", "OLD");
    pm->PopUpContent("Not enough coins", "Play more levels", "or watch a video", c.label);
    EXPECT_EQ(pm->header->text, "Not enough coins");
    EXPECT_EQ(pm->topContent->text, "Play more levels");
    EXPECT_EQ(pm->bottomContent->text, "or watch a video");
    EXPECT_EQ(pm->buttonText->text, c.label);
    Seconds(0.25f);
    EXPECT_TRUE(Shown(popUpWindow));

    pm->PopUpButtonClick();
    Seconds(0.25f);
    EXPECT_EQ(popUpWindow->transform().localScale(), Vec3::Zero()) << "the pop-up closes either way";
    EXPECT_EQ(Device::OpenedUrls(), c.urls);
  }
}

TEST_F(PopUps, TheFirstTwoStarsCloseWithoutRating) {
  for (int star : {0, 1}) {
    pm->ratePage->TweenPage();
    Seconds(0.25f);
    int mark = Log::Count();
    pm->ButtonStarClick(star);
    // Calling front() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(Log::Since(mark).empty());
    EXPECT_EQ(Log::Since(mark).front().text, std::to_string(star) + "In If");
    // Longer than the second after which a rating is stored, so a delayed one would be caught too.
    Seconds(2);
    EXPECT_EQ(rateWindow->transform().localScale(), Vec3::Zero());
    EXPECT_TRUE(Device::OpenedUrls().empty());
    EXPECT_EQ(Prefs::GetInt("RATED", 0), 0);
    EXPECT_EQ(pm->stars[0]->color, (Color{0.3f, 0.3f, 0.3f, 1})) << "no star lit";
  }
}

TEST_F(PopUps, TheFifthStarLightsEveryStarRatesAndClosesASecondLater) {
  pm->ratePage->TweenPage();
  Seconds(0.25f);
  int mark = Log::Count();
  pm->ButtonStarClick(4);
  EXPECT_EQ(Log::Since(mark).front().text, "4In Else");
  for (Ref<Image>& star : pm->stars) EXPECT_EQ(star->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string>{kStore});
  // The store opens at once, but the rest waits: at 0.875 s nothing is stored and the page is
  // still up, and at 1 s "RATED" is 1. The closing motion then takes another 0.25 s.
  Seconds(0.875f);
  EXPECT_EQ(Prefs::GetInt("RATED", 0), 0);
  EXPECT_TRUE(Shown(rateWindow));
  Seconds(0.125f);
  EXPECT_EQ(Prefs::GetInt("RATED", 0), 1);
  Seconds(0.25f);
  EXPECT_EQ(rateWindow->transform().localScale(), Vec3::Zero());

  // The third star lights only the first three.
  for (Ref<Image>& star : pm->stars) star->color = {0.3f, 0.3f, 0.3f, 1};
  pm->ButtonStarClick(2);
  EXPECT_EQ(pm->stars[2]->color, (Color{1, 1, 1, 1}));
  // Stars count from 0, so the click on 2 lights 0 to 2, and star 3 is the first that must stay
  // grey.
  EXPECT_EQ(pm->stars[3]->color, (Color{0.3f, 0.3f, 0.3f, 1}));
}

TEST_F(PopUps, ARotatingPageIsShownByNumberAndClosedByItsButton) {
  GameObject* window = nullptr;
  PageTween& first = Page("dailyPopUp", window);
  GameObject* window2 = nullptr;
  PageTween& second = Page("storePopUp", window2);
  pm->PopUpPages = {&first, &second};
  pm->ShowPopups(1);
  Seconds(0.25f);
  EXPECT_EQ(pm->popUpId, 1);
  EXPECT_TRUE(Shown(window2));
  EXPECT_FALSE(first.gameObject().activeSelf());
  pm->ButtonClose();  // no menu in this scene: nothing to call back
  Seconds(0.25f);
  EXPECT_EQ(window2->transform().localScale(), Vec3::Zero());
  pm->ShowPopups(7);  // beyond the list: logged, nothing shown
  // The number is kept even though the list holds just two pages.
  EXPECT_EQ(pm->popUpId, 7);
}
