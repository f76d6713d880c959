// The house-ad pages drawn by the renderer over a game scene, in an
// offscreen window: each downloaded picture reaches the screen where its
// image is laid out, a second-exit-page slot without a picture is not drawn, and the
// game shows through the dimmed backdrop. Every page is also saved as a PNG
// (houseads-shots/ in the test's working folder) for a look by eye.
#include <cstdlib>
#include <filesystem>

#include "houseads/HouseAdsFixture.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DirectionalLight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {

struct Rgb {
  int r, g, b;
};

struct HouseAdsWindow : HouseAdsScene {
  std::unique_ptr<bw::Window> window;
  std::unique_ptr<bw::Renderer> renderer;
  std::unique_ptr<bw::SceneRenderer> scene;
  bw::RenderFrame frame;
  std::vector<uint8_t> px;
  int w = 0, h = 0;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    HouseAdsScene::SetUp();
    window = bw::Window::Open();
    ASSERT_NE(window, nullptr);
    renderer = std::make_unique<bw::Renderer>();
    ASSERT_TRUE(renderer->Init());
    scene = std::make_unique<bw::SceneRenderer>(*renderer);
    BuildGame();
    std::filesystem::create_directories("houseads-shots");

    config->exitGame = Game("exit", "", true);
    config->featureGame = Game("feat");
    config->bigAdGame = Game("big", "", true);
    config->showCBanner = true;
    const Rgb colours[] = {{220, 70, 50}, {40, 150, 220}, {250, 180, 30}, {120, 70, 200}, {30, 170, 110}};
    for (int i = 0; i < 5; ++i) {
      std::string id = "game" + std::to_string(i);
      config->moreGameList.push_back(Game(id));
      if (i != 2) Serve(id + ".jpg", 512, 512, colours[i]);
    }
    Serve("exitexitpic.jpg", 740, 300, {230, 90, 40});
    Serve("featfeature.jpg", 1120, 200, {60, 90, 200});
    Serve("bigBigAdV1.jpg", 1280, 720, {200, 40, 120});
    StartAndSettle();
  }
  void TearDown() override {
    scene.reset();
    renderer.reset();
    window.reset();
    HouseAdsScene::TearDown();
  }
  void Serve(const std::string& name, int pw, int ph, Rgb c) {
    pictures.Serve(name, PictureServer::Poster(pw, ph, c.r, c.g, c.b));
  }
  // A meadow with a crate under the sky: the game under the pages.
  void BuildGame() {
    bw::GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 2, 10});
    cam.AddComponent<bw::Camera>();
    engine.CreateObject("Sun").AddComponent<bw::DirectionalLight>();
    auto& ground = engine.CreateObject("Ground").AddComponent<bw::MeshRenderer>();
    ground.size = {200, 1, 200};
    ground.color = bw::Color::FromBytes(86, 132, 78);
    ground.transform().SetPosition({0, -0.5f, 0});
  }
  void Draw(const char* shot) {
    engine.Step(1);
    scene->Fill(engine, frame, window->pixelWidth(), window->pixelHeight());
    renderer->Render(frame, window->pixelWidth(), window->pixelHeight());
    ASSERT_TRUE(window->ReadPixels(px, w, h));
    window->SaveScreenshot(std::string("houseads-shots/") + shot + ".png");
  }
  Rgb At(const bw::Ref<bw::Image>& img) {
    bw::UiRect r;
    EXPECT_TRUE(bw::UiLayout::ScreenRectOf(img->gameObject(), r));
    int x = static_cast<int>(r.x + r.w / 2), y = static_cast<int>(r.y + r.h / 2);
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// The centre of a poster: its colour at 80 %.
void ExpectPoster(Rgb seen, Rgb colour, const char* what) {
  EXPECT_NEAR(seen.r, colour.r * 0.8, 14) << what;
  EXPECT_NEAR(seen.g, colour.g * 0.8, 14) << what;
  EXPECT_NEAR(seen.b, colour.b * 0.8, 14) << what;
}

}  // namespace

TEST_F(HouseAdsWindow, EveryPageDrawsItsPicturesOverTheGame) {
  ads->ShowExitPage();
  Draw("exit-page");
  ExpectPoster(At(games->exitSprite), {230, 90, 40}, "exit picture");
  ads->OnShowInfoExitPage();
  Draw("exit-page-info");

  ads->ShowExitPage2();
  Draw("exit-page-2");
  ExpectPoster(At(games->exitPics[0]), {220, 70, 50}, "slot 0");
  ExpectPoster(At(games->exitPics[3]), {120, 70, 200}, "slot 3");
  Rgb empty = At(games->exitPics[2]);  // no picture at position 2: no tile, the white card
  EXPECT_GT(empty.r, 180);
  EXPECT_GT(empty.b, 180);

  ads->ShowMoreGame();
  Draw("more-games");
  ExpectPoster(At(games->featureSprite), {60, 90, 200}, "feature");
  ExpectPoster(At(games->moreGameIcons[4]), {30, 170, 110}, "icon 4");

  ads->ShowNewsAds();
  Draw("news");
  ExpectPoster(At(big->newsAdPic), {200, 40, 120}, "news picture");

  ASSERT_TRUE(ads->ShowCBigAds());
  Draw("big-ad");
  ExpectPoster(At(big->bigAdPic), {200, 40, 120}, "big ad");

  ads->HideAll();
  ads->ShowCBannerAds();
  Draw("small-ad");
  // The game is drawn around the small ad, undimmed.
  const uint8_t* corner = &px[(static_cast<size_t>(h - 10) * w + w - 10) * 4];
  EXPECT_GT(corner[1], corner[0]);  // the meadow's green

  ads->ShowFreeCredit();
  Draw("free-credit");
}
