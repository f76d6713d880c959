// The scene walk: components in the engine's scenes become a RenderFrame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/ShapeVisual.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DirectionalLight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bw {
namespace {

// Builds small scenes of game objects, has SceneRenderer turn them into a RenderFrame, and checks
// the draws, camera and light that come out. Each test gets a fresh offscreen window, renderer and
// engine holding a camera and a sun, then adds its own objects and calls Fill, which gathers the
// frame from the scene as it stands at that moment. A change to a component therefore shows only
// after another Fill. One test goes on to render the frame and read a pixel back; another compares
// frame keys to tell whether the picture changed.
class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver when video starts, so this has to come before the window opens.
    // The final 1 overrides a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window = Window::Open();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a null window.
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(renderer.Init());
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 2, 12});
    GameObject& sun = engine.CreateObject("Sun");
    sun.AddComponent<DirectionalLight>().intensity = 0.8f;
    sun.transform().SetRotation(Quat::LookRotation({-0.3f, -1, -0.2f}));
  }
  // The anchor is a fraction of the parent's rect, so {0.5, 0.5} keeps the widget centred whatever
  // size the parent has.
  GameObject& Widget(const char* name, Transform& parent, Vec2 anchor, Vec2 size) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().SetAnchor(anchor, size);
    return o;
  }

  // Members are destroyed in reverse order, so the engine and then the renderer go while the
  // window still exists.
  std::unique_ptr<Window> window;
  Renderer renderer;
  Engine engine;
  Camera* camera = nullptr;
  RenderFrame frame;
};

TEST_F(SceneRendererTest, MeshesPartsAndParticlesComeFromTheScene) {
  GameObject& crate = engine.CreateObject("Crate");
  crate.transform().SetPosition({3, 1, 0});
  auto& mr = crate.AddComponent<MeshRenderer>();
  mr.size = {2, 1, 1};
  mr.color = Color(1, 0, 0);
  GameObject& ramp = engine.CreateObject("Ramp");
  ramp.AddComponent<MeshRenderer>().SetExtrusion({{0, 0}, {4, 0}, {4, 1}}, 3);
  GameObject& ramp2 = engine.CreateObject("Ramp copy");
  ramp2.AddComponent<MeshRenderer>().SetExtrusion({{0, 0}, {4, 0}, {4, 1}}, 3);
  // A physics part without a mesh renderer draws from its visual record.
  GameObject& wheel = engine.CreateObject("Wheel");
  auto& v = wheel.AddComponent<ShapeVisual>();
  v.shape = VisualShape::Capsule;
  v.size = {0.4f, 1.2f, 0.4f};
  v.color = Color(0, 0, 1);
  GameObject& hidden = engine.CreateObject("Hidden");
  hidden.AddComponent<MeshRenderer>();
  // Inactive objects are passed over, which is why the frame holds four meshes and not five:
  // crate, two ramps and wheel.
  hidden.SetActive(false);
  GameObject& dust = engine.CreateObject("Dust");
  auto& em = dust.AddComponent<ParticleEmitter>();
  em.Emit(5);

  SceneRenderer scene(renderer);
  scene.Fill(engine, frame, 1280, 720);
  EXPECT_TRUE(frame.drawWorld);
  EXPECT_EQ(frame.camera.position, (Vec3{0, 2, 12}));
  EXPECT_FLOAT_EQ(frame.light.intensity, 0.8f);
  // The rotation's direction comes out at unit length: -1 / sqrt(0.09 + 1 + 0.04) is about -0.94.
  EXPECT_LT(frame.light.direction.y, -0.9f);
  ASSERT_EQ(frame.meshes.size(), 4u);
  const MeshDraw& c = frame.meshes[0];
  EXPECT_EQ(c.color, Color(1, 0, 0));
  // The box's corner at half a unit, times size {2, 1, 1}, plus position {3, 1, 0}: x = 0.5 * 2 +
  // 3 = 4, y = 0.5 + 1 = 1.5, z = 0.5.
  EXPECT_EQ(c.world.TransformPoint({0.5f, 0.5f, 0.5f}), (Vec3{4, 1.5f, 0.5f})) << "unit box scaled to size";
  EXPECT_EQ(frame.meshes[1].mesh, frame.meshes[2].mesh) << "equal outlines share one mesh";
  EXPECT_EQ(frame.meshes[3].color, Color(0, 0, 1));
  EXPECT_EQ(frame.particles.size(), 5u);
  size_t meshes = scene.cachedMeshes();
  scene.Fill(engine, frame, 1280, 720);
  EXPECT_EQ(scene.cachedMeshes(), meshes) << "a steady scene makes no new meshes";

  // The drawn frame puts the crate where the camera says.
  renderer.Render(frame, 1280, 720);
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(window->ReadPixels(px, w, h));
  // The middle of the crate's face towards the camera: the crate is 1 deep around z = 0, so that
  // face lies at z = 0.5.
  Vec3 p = camera->WorldToScreenPoint({3, 1, 0.5f}, w, h);
  EXPECT_GT(p.z, 0);
  // Four bytes a pixel. The row is cut to a whole number before it is multiplied by the width; a
  // fraction left in would shift the column.
  const uint8_t* at = px.data() + (static_cast<size_t>(p.y) * w + static_cast<int>(p.x)) * 4;
  EXPECT_GT(at[0], at[1] + 60);
  EXPECT_GT(at[0], at[2] + 60);
}

TEST_F(SceneRendererTest, WithoutAWorldCameraOnlyTheUiIsDrawn) {
  camera->drawsWorld = false;  // like a camera that only shows the ads canvas
  engine.CreateObject("Crate").AddComponent<MeshRenderer>();
  SceneRenderer scene(renderer);
  scene.Fill(engine, frame, 1280, 720);
  EXPECT_FALSE(frame.drawWorld);
  EXPECT_TRUE(frame.meshes.empty());
}

TEST_F(SceneRendererTest, WidgetsBecomeUiDrawsInLayoutOrder) {
  GameObject& root = engine.CreateObject("Canvas");
  root.AddComponent<Canvas>().sortOrder = 3;
  GameObject& panel = Widget("Panel", root.transform(), {0.5f, 0.5f}, {400, 200});
  panel.AddComponent<Image>().color = Color(0, 0, 0, 0.5f);
  GameObject& go = Widget("Go", panel.transform(), {0.5f, 0.5f}, {200, 80});
  auto& goImage = go.AddComponent<Image>();
  goImage.color = Color(0.2f, 0.8f, 0.2f);
  auto& button = go.AddComponent<Button>();
  GameObject& label = Widget("Label", go.transform(), {0.5f, 0.5f}, {200, 80});
  auto& text = label.AddComponent<Text>();
  text.text = "GO";
  text.fontSize = 30;
  GameObject& pic = Widget("Picture", root.transform(), {0, 1}, {64, 64});
  auto& raw = pic.AddComponent<RawImage>();
  // 2 x 2 pixels of four bytes each make the 16 bytes.
  raw.SetPixels({2, 2, std::vector<uint8_t>(16, 200)});

  SceneRenderer scene(renderer);
  scene.Fill(engine, frame, 1280, 720);
  // Parents come before their children: panel, button, label, then picture. The Button adds no
  // draw of its own but alters the one from the Image beside it.
  ASSERT_EQ(frame.ui.size(), 4u);
  // These refer into frame.ui, which the next Fill rebuilds, so the colour needed later is copied
  // and the checks after a Fill index the list again.
  const UiDraw &bg = frame.ui[0], &btn = frame.ui[1], &txt = frame.ui[2], &img = frame.ui[3];
  EXPECT_EQ(bg.sortOrder, 3);
  // Centred on 1280 x 720: x = (1280 - 400) / 2 = 440, y = (720 - 200) / 2 = 260.
  EXPECT_EQ(bg.rect, (Rect{440, 260, 400, 200}));
  EXPECT_EQ(btn.rect, (Rect{540, 320, 200, 80}));
  EXPECT_GT(btn.cornerRadius, 0) << "plain buttons look rounded";
  EXPECT_EQ(txt.kind, UiKind::Text);
  EXPECT_EQ(txt.text, "GO");
  EXPECT_FLOAT_EQ(txt.fontSize, 30);
  EXPECT_NE(img.texture, 0u);
  EXPECT_EQ(scene.cachedPictures(), 1u);

  // Held: darker; not interactable: faded.
  Color up = btn.color;
  button.Hold();
  scene.Fill(engine, frame, 1280, 720);
  EXPECT_LT(frame.ui[1].color.g, up.g);
  EXPECT_LT(frame.ui[1].shade, 0);
  button.LetGo();
  button.interactable = false;
  scene.Fill(engine, frame, 1280, 720);
  EXPECT_LT(frame.ui[1].color.a, 1);

  // A resized drawable lays the canvas out again, inside the new size.
  scene.Fill(engine, frame, 800, 600);
  const Rect& small = frame.ui[1].rect;
  EXPECT_GE(small.x, 0);
  EXPECT_LE(small.x + small.w, 800);
  EXPECT_LE(small.y + small.h, 600);
  EXPECT_NEAR(small.x + small.w / 2, 400, 1);

  // Dropping the picture frees its texture.
  raw.pixels.reset();
  scene.Fill(engine, frame, 1280, 720);
  EXPECT_EQ(scene.cachedPictures(), 0u);
  Device::SetScreenSize(1280, 720);
}

// A page slid off the screen draws nothing, so it is left out of the frame:
// a button beating on it changes no frame key, and the window has nothing
// to put up again. A text whose block reaches onto the screen stays.
TEST_F(SceneRendererTest, APageParkedOffTheScreenLeavesTheFrameAndItsKey) {
  GameObject& root = engine.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  GameObject& page = Widget("Page", root.transform(), {0.5f, 0.5f}, {600, 300});
  page.AddComponent<Image>().color = Color(0.1f, 0.1f, 0.2f);
  GameObject& claim = Widget("Claim", page.transform(), {0.5f, 0.5f}, {160, 70});
  claim.AddComponent<Image>().color = Color(0.2f, 0.8f, 0.3f);
  claim.AddComponent<Button>();
  GameObject& note = Widget("Note", root.transform(), {0.5f, 0}, {400, 20});
  auto& noteText = note.AddComponent<Text>();
  noteText.text = "a line taller than its rect";
  noteText.fontSize = 48;
  note.GetComponent<RectTransform>()->SetAnchoredPosition({0, -30});  // its rect just below the screen

  SceneRenderer scene(renderer);
  // Fills before taking the key, since a moved or scaled widget reaches the key only through the
  // frame.
  auto key = [&] {
    scene.Fill(engine, frame, 1280, 720);
    return renderer.FrameKey(frame, 1280, 720);
  };
  const uint64_t shown = key();
  EXPECT_EQ(frame.ui.size(), 3u) << "page, button and the overflowing note";

  // The page's centre goes from 360 to 2760 down the screen, so its top, 150 higher, is at 2610,
  // far past 720. The button is its child and leaves with it.
  page.GetComponent<RectTransform>()->SetAnchoredPosition({0, -2400});  // slid away below
  const uint64_t parked = key();
  ASSERT_EQ(frame.ui.size(), 1u);
  EXPECT_EQ(frame.ui[0].kind, UiKind::Text) << "the note reaches onto the screen";
  EXPECT_NE(parked, shown);
  // Ends on 1 so that the button is back at its resting scale; otherwise the key could not match
  // the first one once the page returns.
  for (float beat : {1.06f, 1.f, 1.06f, 1.f}) {
    claim.transform().SetLocalScale({beat, beat, 1});
    EXPECT_EQ(key(), parked) << "a beat off the screen";
  }

  page.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  EXPECT_EQ(key(), shown) << "back in, at rest";
  // The same beat now widens a visible button from 160 to 169.6, so the key must differ.
  claim.transform().SetLocalScale({1.06f, 1.06f, 1});
  EXPECT_NE(key(), shown) << "a beat on the screen";
}

}  // namespace
}  // namespace bw
