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

// Counts C++ allocations of this test program while gCounting is set. Every
// form of the global pair is replaced, so whatever a library allocates with
// one form and frees with another still meets one allocator (a sanitizer's
// checks of matching forms are off in this program only, which is why it is
// a program of its own).
// (GCC cannot see that these replace the global pair, hence the pragma.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* Allocate(std::size_t n) {
  if (gCounting) ++gAllocations;
  return std::malloc(n ? n : 1);
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
  if (gCounting) ++gAllocations;
  const std::size_t align = static_cast<std::size_t>(a);
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}
}  // namespace
void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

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
