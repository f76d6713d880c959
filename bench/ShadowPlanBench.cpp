// The CPU's share of shadows in a ride, without GL: the planner's frame plan
// and the light's depth map drawn on the CPU, over 600 frames of a bike
// riding 150 m along a first-level-like track (slabs, ramps, a tree every
// 12 m, the grass and hills) in the riding camera at 1280x720.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/render/ScenePlanner.hpp"
#include "platform/render/ShadowRaster.hpp"

namespace {

using namespace bw;

constexpr int kW = 1280, kH = 720, kMap = 864, kFrames = 600;
constexpr MeshId kBox = 1, kBall = 2, kWheel = 3, kLimb = 4;

struct Ride {
  std::vector<MeshData> shapes;
  RenderFrame frame;
  size_t bikeFrom = 0;  // the bike's meshes are the last ones

  Ride() {
    shapes = {MeshBuilder::Box({1, 1, 1}), MeshBuilder::Sphere(0.5f, 24), MeshBuilder::Cylinder(0.5f, 1, 24),
              MeshBuilder::Capsule(0.5f, 2, 20)};
    frame.camera.rotation = Quat::Euler(-15, 0, 0);
    frame.light.direction = Quat::Euler(-50, -30, 0) * Vec3::Forward();
    auto add = [&](MeshId m, Vec3 at, Vec3 size, float tilt = 0) {
      frame.meshes.push_back({m, Mat4::TRS(at, Quat::AngleAxis(tilt, {0, 0, 1}), size), {}, true});
    };
    for (float z : {-31.5f, 16.5f}) add(kBox, {140, -1.5f, z}, {520, 1, z < 0 ? 57.f : 27.f});
    for (float x = -80; x < 400; x += 38) add(kBall, {x, -8, -95}, {50, 50, 50});
    // Slabs of the track, a ramp up and down every 40 m.
    for (float x = -20; x < 300; x += 40) {
      add(kBox, {x + 12, -1, 0}, {24, 2, 6});
      add(kBox, {x + 28, -0.2f, 0}, {8.1f, 1, 6}, 7);
      add(kBox, {x + 36, -0.2f, 0}, {8.1f, 1, 6}, -7);
    }
    for (float x = -13; x < 300; x += 12) {
      add(kBox, {x, 0, -9}, {0.4f, 3, 0.4f});
      add(kBall, {x, 2.4f, -9}, {2.4f, 2.4f, 2.4f});
    }
    bikeFrom = frame.meshes.size();
    for (int i = 0; i < 14; ++i) add(kBox, {}, {1, 1, 1});
  }

  // The bike `t` seconds into the ride at 15 m/s, its wheels turning, and the camera behind it.
  void At(float t) {
    const float x = t * 15.f, spin = t * 900.f;
    auto place = [&](size_t i, MeshId m, Vec3 at, Vec3 size, Quat turn) {
      frame.meshes[bikeFrom + i] = {m, Mat4::TRS(Vec3{x, 0.6f, 0} + at, turn, size), {}, true};
    };
    const Quat axle = Quat::AngleAxis(90, {1, 0, 0});
    place(0, kWheel, {-0.7f, 0, 0}, {0.7f, 0.25f, 0.7f}, Quat::AngleAxis(spin, {0, 0, 1}) * axle);
    place(1, kWheel, {0.7f, 0, 0}, {0.7f, 0.25f, 0.7f}, Quat::AngleAxis(spin, {0, 0, 1}) * axle);
    for (int k = 0; k < 6; ++k)
      place(2 + k, kBox, {-0.6f + 0.24f * k, 0.35f + 0.05f * k, 0}, {0.5f, 0.15f, 0.2f}, Quat::AngleAxis(10.f * k, {0, 0, 1}));
    for (int k = 0; k < 5; ++k)
      place(8 + k, kLimb, {-0.2f + 0.1f * k, 0.9f + 0.1f * k, k % 2 ? 0.2f : -0.2f}, {0.12f, 0.2f, 0.12f},
            Quat::AngleAxis(30.f * k + t * 40.f, {0, 0, 1}));
    place(13, kBall, {0.2f, 1.6f, 0}, {0.3f, 0.3f, 0.3f}, {});
    frame.camera.position = {x + 1.5f, 4.6f, 11};
  }
};

void BM_ShadowPlanRide(benchmark::State& state) {
  Ride ride;
  ScenePlanner planner;
  for (size_t i = 0; i < ride.shapes.size(); ++i) planner.SetExtent(static_cast<MeshId>(i + 1), MeshExtent::Of(ride.shapes[i]));
  planner.SetSolidBox(kBox);
  RenderStats stats;
  int frame = 0;
  double shadowed = 0;
  for (auto _ : state) {
    ride.At(static_cast<float>(frame++ % kFrames) / 60.f);
    stats = {};
    planner.Plan(ride.frame, kW, kH, true, true, kMap, stats);
    shadowed += stats.shadowPixels;
    benchmark::DoNotOptimize(planner.shadowRects().data());
  }
  state.counters["casters"] = static_cast<double>(planner.casters().size());
  // The share of the screen drawn with the shadow map, a frame on average.
  state.counters["shadowArea"] = shadowed / (static_cast<double>(state.iterations()) * kW * kH);
}
BENCHMARK(BM_ShadowPlanRide)->Unit(benchmark::kMicrosecond);

void BM_ShadowRasterRide(benchmark::State& state) {
  Ride ride;
  ScenePlanner planner;
  ShadowRaster raster(kMap);
  for (size_t i = 0; i < ride.shapes.size(); ++i) {
    planner.SetExtent(static_cast<MeshId>(i + 1), MeshExtent::Of(ride.shapes[i]));
    raster.SetMesh(static_cast<MeshId>(i + 1), ride.shapes[i]);
  }
  planner.SetSolidBox(kBox);
  // The plans of the whole ride first: only the drawing is measured.
  struct Plan {
    Mat4 light;
    std::vector<ShadowRaster::Caster> casters;
  };
  std::vector<Plan> plans(kFrames);
  RenderStats stats;
  for (int f = 0; f < kFrames; ++f) {
    ride.At(static_cast<float>(f) / 60.f);
    planner.Plan(ride.frame, kW, kH, true, true, kMap, stats);
    plans[f].light = planner.lightViewProj();
    for (uint32_t i : planner.casters()) plans[f].casters.push_back({ride.frame.meshes[i].mesh, ride.frame.meshes[i].world});
  }
  int frame = 0;
  double texels = 0;
  for (auto _ : state) {
    const Plan& p = plans[frame++ % kFrames];
    for (const TexelRect& r : raster.Update(p.light, p.casters)) texels += r.Area();
  }
  state.counters["texelsPerFrame"] = texels / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShadowRasterRide)->Unit(benchmark::kMicrosecond);

}  // namespace
