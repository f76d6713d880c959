/*
 * Composes a test picture by hand, without engine objects: mesh, particle and UI draws go straight
 * into a RenderFrame. Create must run first, because it makes the meshes and lays out the blocks
 * that Fill then draws. Fill works out whatever moves from the time it is given and keeps no
 * simulation between calls, so the same time, size and button state give the same picture. While
 * it runs, its helpers reach the caller's frame through a shared pointer.
 */
#pragma once
// A level-like test scene: ground, ramps, crates, a bike with its rider,
// dust, and a riding HUD. Shared by the render demo and the benchmarks.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/Renderer.hpp"

namespace bw::demo {

class DemoScene {
 public:
  // `blocks`: extra level pieces along the track (a longer, busier level).
  void Create(Renderer& r, int blocks = 12) {
    box_ = r.CreateBox({1, 1, 1});
    wheel_ = r.CreateCylinder(0.5f, 1.f, 32);
    sphere_ = r.CreateSphere(0.5f, 24);
    capsule_ = r.CreateCapsule(0.5f, 2.f, 16);
    // The outline runs counterclockwise and is not convex: the slope steepens from 0.29 at the
    // foot to 0.47, then eases to 0.13 at the lip. The depth of 5 matches the width of the dirt
    // track.
    const Vec2 ramp[] = {{0, 0}, {7, 0}, {7, 2.4f}, {5.5f, 2.2f}, {4, 1.6f}, {2.5f, 0.9f}, {1.2f, 0.35f}};
    ramp_ = r.CreateExtrusion(ramp, 5.f);
    const Vec2 hill[] = {{0, 0}, {10, 0}, {8, 1.6f}, {6, 2.2f}, {4, 2.2f}, {2, 1.6f}};
    hill_ = r.CreateExtrusion(hill, 5.f);
    blocks_.clear();
    for (int i = 0; i < blocks; ++i) {
      // Blocks are 3 m long and start every 7.5 m, leaving gaps of 4.5 m. Heights run from 0.6 to
      // just under 2.4: block 3 stands at x = 46.5 and is 0.6 + 0.51 = 1.11 high.
      float x = 24.f + i * 7.5f;
      float h = 0.6f + std::fmod(i * 0.77f, 1.8f);
      blocks_.push_back({x, h, i});
    }
  }

  // Fills `f` for time `t` (seconds) on a drawable of w x h pixels.
  void Fill(RenderFrame& f, float t, int w, int h, bool pressedAccelerate = true) {
    // Clearing comes first because the rest of Fill only appends; without it a reused frame would
    // pile up old draws.
    f.Clear();
    frame_ = &f;
    // The bike rides from x = 2 to x = 8 at 3 m/s, then jumps back every 2 s: t = 2.5 gives 2 +
    // 1.5 = 3.5.
    float bikeX = 2.f + std::fmod(t * 3.f, 6.f);
    f.camera.position = {bikeX + 1.5f, 2.6f, 11.f};
    f.camera.rotation = Quat::LookRotation(Vec3{bikeX + 1.5f, 1.0f, 0} - f.camera.position);
    f.camera.fovY = 50;
    f.light.direction = {-0.55f, -1.f, -0.35f};

    // The ground only receives shadows: casting them would fill the whole map.
    Mesh(box_, {40, -0.5f, -60}, {}, {400, 1, 140}, Color::FromBytes(112, 150, 84), false);  // grass
    // The strip's top lies at 0.02, just above the grass at 0, so the two surfaces do not flicker
    // through each other.
    Mesh(box_, {40, 0.01f, 0}, {}, {220, 0.02f, 5}, Color::FromBytes(176, 150, 118), false);  // dirt track
    Mesh(ramp_, {8, 0, 0}, {}, {1, 1, 1}, Color::FromBytes(214, 126, 58));
    Mesh(hill_, {-12, 0, 0}, {}, {1, 1, 1}, Color::FromBytes(150, 120, 96));
    const Color crates[] = {Color::FromBytes(196, 148, 86), Color::FromBytes(86, 128, 196),
                            Color::FromBytes(210, 84, 72)};
    Mesh(box_, {17, 0.6f, -1}, Quat::Euler(0, 20, 0), {1.2f, 1.2f, 1.2f}, crates[0]);
    Mesh(box_, {18.4f, 0.5f, 0.6f}, Quat::Euler(0, -10, 0), {1, 1, 1}, crates[1]);
    Mesh(box_, {17.6f, 1.7f, -0.6f}, Quat::Euler(0, 35, 0), {0.9f, 0.9f, 0.9f}, crates[2]);
    for (const Block& b : blocks_)
      Mesh(box_, {b.x, b.h * 0.5f, 0}, {}, {3.f, b.h, 4.f}, crates[b.kind % 3]);
    // Trees at the back for depth.
    for (int i = 0; i < 14; ++i) {
      float x = -30.f + i * 9.f, z = -12.f - std::fmod(i * 3.7f, 9.f);
      Mesh(wheel_, {x, 1.5f, z}, {}, {0.5f, 3.f, 0.5f}, Color::FromBytes(110, 80, 58));
      Mesh(sphere_, {x, 4.2f, z}, {}, {3.2f, 3.4f, 3.2f}, Color::FromBytes(78, 132, 70));
    }
    AddBike(bikeX, t);
    // Dust behind the rear wheel.
    for (int i = 0; i < 24; ++i) {
      // Age of the puff from 0 to 1, offset per index so that the puffs do not move in step. One
      // life lasts 1 / 1.7 = 0.59 s. Opacity falls to nothing as the age nears 1, which hides the
      // jump back to the wheel.
      float a = std::fmod(t * 1.7f + i * 0.137f, 1.f);
      ParticleDraw& p = f.particles.emplace_back();
      p.position = {bikeX - 0.9f - a * 1.8f, 0.2f + a * 0.9f + 0.1f * std::sin(i * 1.3f), 0.3f * std::sin(i * 2.1f)};
      p.size = 0.25f + a * 0.7f;
      p.color = Color(0.82f, 0.74f, 0.62f, 0.55f * (1 - a));
    }
    AddHud(f, t, static_cast<float>(w), static_cast<float>(h), pressedAccelerate);
  }

 private:
  struct Block {
    float x, h;
    int kind;
  };
  void Mesh(MeshId m, Vec3 p, Quat q, Vec3 s, Color c, bool castShadow = true) {
    frame_->meshes.push_back({m, Mat4::TRS(p, q, s), c, castShadow});
  }
  void AddBike(float x, float t) {
    const Color tyre = Color::FromBytes(38, 38, 42), rim = Color::FromBytes(200, 200, 206);
    const Color paint = Color::FromBytes(228, 62, 48), suit = Color::FromBytes(40, 70, 150);
    // The spin is about the cylinder's own axis, y; the 90 degree turn lays that axis along z,
    // across the bike, as an axle.
    Quat wheelTurn = Quat::AngleAxis(90, {1, 0, 0}) * Quat::AngleAxis(-t * 400, {0, 1, 0});
    for (float wx : {x - 0.75f, x + 0.75f}) {
      Mesh(wheel_, {wx, 0.36f, 0}, wheelTurn, {0.72f, 0.16f, 0.72f}, tyre);
      // The rim is 0.18 wide against the tyre's 0.16, so it stands out 0.01 on both sides instead
      // of being buried in the tyre.
      Mesh(wheel_, {wx, 0.36f, 0}, wheelTurn, {0.42f, 0.18f, 0.42f}, rim);
    }
    Mesh(box_, {x, 0.78f, 0}, Quat::AngleAxis(8, {0, 0, 1}), {1.2f, 0.28f, 0.26f}, paint);     // body
    Mesh(box_, {x - 0.1f, 0.98f, 0}, {}, {0.6f, 0.1f, 0.3f}, Color::FromBytes(30, 30, 34));    // seat
    Mesh(capsule_, {x + 0.62f, 0.75f, 0}, Quat::AngleAxis(-25, {0, 0, 1}), {0.08f, 0.5f, 0.08f}, rim);  // fork
    Mesh(capsule_, {x + 0.5f, 1.2f, 0}, Quat::AngleAxis(90, {1, 0, 0}), {0.05f, 0.35f, 0.05f}, tyre);   // bars
    // Rider.
    Mesh(capsule_, {x - 0.05f, 1.35f, 0}, Quat::AngleAxis(-28, {0, 0, 1}), {0.3f, 0.34f, 0.3f}, suit);
    Mesh(sphere_, {x + 0.2f, 1.82f, 0}, {}, {0.34f, 0.34f, 0.34f}, Color::FromBytes(250, 210, 40));
    Mesh(capsule_, {x + 0.28f, 1.38f, 0.16f}, Quat::AngleAxis(-65, {0, 0, 1}), {0.1f, 0.3f, 0.1f}, suit);
    Mesh(capsule_, {x + 0.05f, 0.85f, 0.18f}, Quat::AngleAxis(35, {0, 0, 1}), {0.12f, 0.32f, 0.12f}, suit);
  }
  void AddHud(RenderFrame& f, float t, float w, float h, bool pressed) {
    // The smaller ratio keeps the whole layout inside the drawable. At 1920 x 1440 it is min(1.5,
    // 2) = 1.5, so the layout covers 1920 x 1080 from the top left and the rest stays empty.
    float s = std::min(w / 1280.f, h / 720.f);  // reference 1280 x 720
    auto R = [&](float x, float y, float rw, float rh) { return Rect{x * s, y * s, rw * s, rh * s}; };
    auto panel = [&](Rect r, Color c, float radius, float shade, int sort) {
      // The soft shadow goes in before the panel with the same sort value, so the order of adding
      // has to keep it underneath. It is fully set up before the next quad is added.
      UiDraw& sh = f.AddQuad({r.x + 3 * s, r.y + 5 * s, r.w, r.h}, Color(0, 0, 0, 0.28f), sort);
      sh.cornerRadius = radius;
      sh.softness = 6 * s;
      UiDraw& q = f.AddQuad(r, c, sort);
      q.cornerRadius = radius;
      q.shade = shade;
      return &q;
    };
    const Color white(1, 1, 1), dark = Color::FromBytes(24, 28, 40, 215);
    panel(R(24, 20, 250, 64), dark, 18 * s, 0, 0);
    // The text lives in a member, so it stays valid after this call until the next Fill rewrites
    // it. At t = 1.5 it reads 12600.
    std::snprintf(score_, sizeof score_, "%d", 12450 + static_cast<int>(t * 100));
    f.AddText("SCORE", R(44, 26, 200, 22), 16 * s, Color(0.7f, 0.78f, 0.9f)).align = TextAlign::UpperLeft;
    UiDraw& sc = f.AddText(score_, R(44, 44, 210, 36), 30 * s, white);
    sc.align = TextAlign::UpperLeft;
    sc.bold = true;
    panel(R(1280 / 2 - 110, 20, 220, 48), dark, 24 * s, 0, 0);
    f.AddText("LEVEL 7  \xe2\x80\xa2  1:24", R(1280 / 2 - 110, 20, 220, 48), 22 * s, white).bold = true;
    // Pause button and a radial countdown beside it.
    panel(R(1280 - 88, 20, 64, 64), Color::FromBytes(250, 250, 250), 32 * s, 0.6f, 0);
    f.AddQuad(R(1280 - 66, 36, 7, 32), Color::FromBytes(40, 44, 60)).cornerRadius = 2 * s;
    f.AddQuad(R(1280 - 53, 36, 7, 32), Color::FromBytes(40, 44, 60)).cornerRadius = 2 * s;
    // A corner radius of half the size turns the quad into a disc. The 40 wide disc added below
    // covers its middle and leaves a band 10 wide.
    UiDraw& ring = f.AddQuad(R(1280 - 168, 22, 60, 60), Color::FromBytes(255, 196, 40));
    ring.fill = FillMethod::Radial360;
    ring.fillAmount = 0.7f;
    ring.cornerRadius = 30 * s;
    f.AddQuad(R(1280 - 158, 32, 40, 40), Color::FromBytes(24, 28, 40)).cornerRadius = 20 * s;
    f.AddText("3", R(1280 - 158, 32, 40, 40), 22 * s, white).bold = true;
    // Progress bar with a horizontal fill.
    panel(R(24, 96, 250, 16), Color(0, 0, 0, 0.35f), 8 * s, 0, 0);
    UiDraw& bar = f.AddQuad(R(24, 96, 250, 16), Color::FromBytes(96, 220, 110));
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.62f;
    bar.cornerRadius = 8 * s;
    bar.shade = 0.8f;
    // Riding controls: two on each side; a pressed one sits lower and darker.
    struct Btn {
      float x;
      const char* label;
      Color c;
      bool down;
    };
    const Btn buttons[] = {{40, "\xe2\x86\x90", Color::FromBytes(70, 140, 230), false},
                           {180, "\xe2\x86\x92", Color::FromBytes(70, 140, 230), false},
                           {1280 - 300, "BRAKE", Color::FromBytes(230, 80, 70), false},
                           {1280 - 160, "GO", Color::FromBytes(80, 200, 100), pressed}};
    for (const Btn& b : buttons) {
      float y = 720 - 160 + (b.down ? 4 : 0);
      Color c = b.down ? Color(b.c.r * 0.78f, b.c.g * 0.78f, b.c.b * 0.78f) : b.c;
      panel(R(b.x, y, 120, 120), c, 28 * s, b.down ? -0.5f : 0.7f, 1);
      // Labels starting with this byte are single symbols and get size 56; the words BRAKE and GO
      // need 26 to fit the button.
      UiDraw& l = f.AddText(b.label, R(b.x, y, 120, 120), (b.label[0] == '\xe2' ? 56 : 26) * s, white, 1);
      l.bold = true;
    }
    f.AddText("Tilt back and forth to flip; land on both wheels for a bonus.", R(340, 680, 600, 30), 15 * s,
              Color(1, 1, 1, 0.85f));
  }

  // Borrowed from the caller by Fill and not reset afterwards, so Mesh and AddBike may run only
  // from within Fill.
  RenderFrame* frame_ = nullptr;
  MeshId box_ = 0, wheel_ = 0, sphere_ = 0, capsule_ = 0, ramp_ = 0, hill_ = 0;
  std::vector<Block> blocks_;
  char score_[32] = {};
};

}  // namespace bw::demo
