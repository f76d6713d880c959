// A steady frame allocates nothing: the renderer and the scene walk reuse
// their buffers once the first frames have sized them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"
#include "tools/fixtures/DemoScene.hpp"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Counts C++ allocations of this test program while gCounting is set.
// (GCC cannot see that these replace the global pair, hence the pragma.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bw {
namespace {

TEST(SteadyFrame, DrawingTheSameSceneAgainAllocatesNothing) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = Window::Open();
  ASSERT_NE(window, nullptr);
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  demo::DemoScene demo;
  demo.Create(renderer, 40);

  Engine engine;
  engine.CreateObject("Main Camera").AddComponent<Camera>();
  for (int i = 0; i < 20; ++i) {
    GameObject& o = engine.CreateObject("Part");
    o.transform().SetPosition({static_cast<float>(i), 0, -5});
    auto& m = o.AddComponent<MeshRenderer>();
    if (i % 2) m.SetExtrusion({{0, 0}, {2, 0}, {2, 1}}, 2);
    m.shape = i % 3 ? m.shape : MeshShape::Capsule;
  }
  SceneRenderer scene(renderer);
  RenderFrame demoFrame, sceneFrame;

  auto frame = [&](int n) {
    demo.Fill(demoFrame, n / 60.f, 1280, 720);
    renderer.Render(demoFrame, 1280, 720);
    scene.Fill(engine, sceneFrame, 1280, 720);
    renderer.Render(sceneFrame, 1280, 720);
  };
  for (int n = 0; n < 3; ++n) frame(n);  // sizes every buffer, bakes the glyphs
  gAllocations = 0;
  gCounting = true;
  for (int n = 3; n < 13; ++n) frame(n);
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
}  // namespace bw
