// The first scenes: the splash's 4 s, the consent page and its links, the
// sign-in choices, and a consent remembered from an earlier start.
#include "FrontFixture.hpp"
#include "frontend/JRandomAnimator.hpp"
#include "frontend/SignInPage.hpp"
#include "frontend/SplashLoader.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/ScreenBackground.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

struct StartUp : FrontScene {
  SignInPage& page() { return *SignInPage::instance; }
  static bool Shown(const bw::Ref<bw::GameObject>& o) { return o && o->activeInHierarchy(); }
  // Seconds of game time until the scene changes from `scene`, at most `limit`.
  float SecondsIn(const std::string& scene, float limit) {
    float t = 0;
    while (Scene() == scene && t < limit) {
      engine->Step(1);
      t += 1.f / 60;
    }
    return t;
  }
};

}  // namespace

TEST_F(StartUp, TheSplashFillsTheScreenForFourSecondsThenTheConsentSceneFollows) {
  bw::Device::SetScreenSize(2400, 1080);
  Open("Splash");
  auto* splash = engine->FindComponent<SplashLoader>();
  ASSERT_TRUE(splash);
  bw::UiRect bg = engine->Service<bw::UiInput>().ScreenRect(*splash->bg);
  EXPECT_EQ(bg, (bw::UiRect{0, 0, 2400, 1080}));
  EXPECT_TRUE(splash->adsParents->keptAcrossLoads());
  const float shown = SecondsIn("Splash", 10) + 2.f / 60;  // Open stepped two frames
  EXPECT_NEAR(shown, SplashLoader::kSeconds, 2.f / 60);
  EXPECT_EQ(Scene(), "SignInPage");
  EXPECT_TRUE(JAllCalls::instance);  // the services made under the ads parent live on
}

// The colour a scene names for its window to show as it appears is the one
// its first frame is laid on, so that frame follows it without a flash.
TEST_F(StartUp, AScenesNamedBackgroundIsWhatItsFirstFrameShows) {
  EXPECT_TRUE(bw::Engine::SceneBackground("Splash")) << "the first screen a player sees names none";
  auto bytes = [](bw::Color c) {
    return std::lround(c.r * 255) * 65536 + std::lround(c.g * 255) * 256 + std::lround(c.b * 255);
  };
  for (const std::string& name : bw::Engine::SceneNames()) {
    std::optional<bw::Color> named = bw::Engine::SceneBackground(name);
    if (!named) continue;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
      bw::Device::SetScreenSize(w, h);
      Open(name);
      bw::Renderer renderer;  // never started: filling a frame needs no GL
      bw::SceneRenderer scene(renderer);
      bw::RenderFrame frame;
      scene.Fill(*engine, frame, w, h);
      std::optional<bw::Color> shown = bw::ScreenBackground(frame, w, h);
      ASSERT_TRUE(shown) << name << " at " << w << "x" << h << " shows no one colour";
      EXPECT_EQ(bytes(*shown), bytes(*named)) << name << " at " << w << "x" << h;
    }
  }
}

TEST_F(StartUp, AFirstStartShowsTheConsentAndAcceptingStoresBothFlagsAndLoadsTheMenu) {
  Open("SignInPage");
  EXPECT_TRUE(Shown(page().privacyPage));
  EXPECT_TRUE(Shown(page().signInPage));
  EXPECT_FALSE(Shown(page().loadingObj));
  ASSERT_EQ(Tap("SignInPage.Continue"), "");
  EXPECT_EQ(bw::Prefs::GetString("IsPrivacyAccept"), "true");
  EXPECT_EQ(bw::Prefs::GetInt("IsAccepted"), 1);
  EXPECT_FALSE(Shown(page().privacyPage));
  EXPECT_FALSE(Shown(page().signInPage));
  EXPECT_TRUE(Shown(page().loadingObj));
  EXPECT_TRUE(Shown(page().otherLoadingObj));
  EXPECT_NEAR(SecondsIn("SignInPage", 10), SignInPage::kSecondsToMenu, 2.f / 60);
  EXPECT_NE(Scene(), "SignInPage");  // "Menu", which a first start leaves for the level
}

TEST_F(StartUp, ConsentIsRememberedAcrossStartsAndOnlyTheExactWordCounts) {
  struct Case {
    const char* stored;
    bool passesThrough;
  };
  for (const Case c : {Case{"true", true}, Case{"True", false}, Case{"TRUE", false}, Case{"1", false}, Case{"", false}}) {
    SCOPED_TRACE(c.stored);
    bw::Prefs::DeleteAll();
    bw::Prefs::SetString("IsPrivacyAccept", c.stored);
    Open("SignInPage");
    EXPECT_EQ(Shown(page().privacyPage), !c.passesThrough);
    EXPECT_EQ(Shown(page().loadingObj), c.passesThrough);
    const float t = SecondsIn("SignInPage", 5);
    if (c.passesThrough) EXPECT_NEAR(t, SignInPage::kSecondsToMenu, 3.f / 60);
    else EXPECT_EQ(Scene(), "SignInPage");
  }
}

TEST_F(StartUp, GuestAndGoogleSignInLeadToTheMenuWithoutAnyConsentFlag) {
  for (const char* way : {"SignInPage.OnGuest", "google"}) {
    SCOPED_TRACE(way);
    bw::Prefs::DeleteAll();
    Open("SignInPage");
    if (std::string(way) == "google") JAllCalls::CallBackSignInGoogle();  // as the game services report it
    else ASSERT_EQ(Tap(way), "");
    EXPECT_TRUE(Shown(page().loadingObj));
    EXPECT_FALSE(Shown(page().signInPage));
    EXPECT_NEAR(SecondsIn("SignInPage", 10), SignInPage::kSecondsToMenu, 2.f / 60);
    EXPECT_FALSE(bw::Prefs::HasKey("IsPrivacyAccept"));
    EXPECT_FALSE(bw::Prefs::HasKey("IsAccepted"));
  }
}

TEST_F(StartUp, TheLinksOpenThePublishersPagesAndQuitQuits) {
  Open("SignInPage");
  ASSERT_EQ(Tap("SignInPage.TermsOfUse"), "");
  ASSERT_EQ(Tap("SignInPage.PrivacyPolicy"), "");
  auto urls = bw::Device::OpenedUrls();
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_TRUE(urls[0].starts_with("https://") && urls[0].ends_with("/termsofuse.html")) << urls[0];
  EXPECT_TRUE(urls[1].starts_with("https://") && urls[1].ends_with("/privacy.html")) << urls[1];
  bw::Config::Set("publisherSite", "https://example.org");
  EXPECT_EQ(SignInPage::TermsOfUseUrl(), "https://example.org/termsofuse.html");
  EXPECT_FALSE(bw::Device::QuitRequested());
  ASSERT_EQ(Tap("SignInPage.Close"), "");
  EXPECT_TRUE(bw::Device::QuitRequested());
  EXPECT_FALSE(bw::Prefs::HasKey("IsPrivacyAccept"));
}

TEST_F(StartUp, RandomAnimatorsStartOnAboutHalfTheStartsAndLeaveOthersAsTheSceneSetThem) {
  bw::Engine e;
  int on = 0;
  const int n = 400;
  for (int i = 0; i < n; ++i) {
    bw::GameObject& o = e.CreateObject("Decor");
    auto& a = o.AddComponent<bw::Animator>();
    a.SetEnabled(false);
    o.AddComponent<JRandomAnimator>();
    on += a.enabled();
  }
  EXPECT_GT(on, n * 0.4);
  EXPECT_LT(on, n * 0.6);
  // An animator the scene switched on stays on; an object without one is left alone.
  bw::GameObject& lit = e.CreateObject("Lit");
  lit.AddComponent<bw::Animator>();
  for (int i = 0; i < 20; ++i) lit.AddComponent<JRandomAnimator>();
  EXPECT_TRUE(lit.GetComponent<bw::Animator>()->enabled());
  e.CreateObject("Plain").AddComponent<JRandomAnimator>();
}
