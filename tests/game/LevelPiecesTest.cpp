// Level pieces with physics of their own, ridden by a real bike: the see-saw
// tips under it, and a gate counts a bike that passes far above its posts.
#include <gtest/gtest.h>

#include "game/BikeFactory.hpp"
#include "game/LevelBuilder.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace {

struct PieceScene {
  bw::Engine engine;
  Motorcycle_Controller* bike = nullptr;

  PieceScene(const std::string& pieces, bw::Vec3 spawn) {
    bw::Log::SetEcho(false);
    LevelData level;
    std::string error;
    EXPECT_TRUE(LevelLibrary::Parse(R"({"name": "p", "pieces": [)" + pieces + R"(,
        {"tag": "Finish", "position": [190, 0], "size": [1, 4]},
        {"tag": "FinalPlane", "position": [0, -30], "size": [600, 1]}]})",
                                    "p.json", &level, &error))
        << error;
    bw::Engine::ConstructionScope scope(engine);
    BikeFactory::CreateFlipParticles(engine);
    bike = BikeFactory::Create(engine, 1, 1, spawn);
    LevelBuilder::Build(engine, level);
  }
  bw::GameObject* Named(const std::string& name) { return engine.Find(name); }
  static float Tilt(const bw::GameObject& o) {
    float z = o.transform().eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

}  // namespace

TEST(LevelPieces, ASeeSawTipsOverUnderTheBikeAndCarriesItAcross) {
  PieceScene s(R"({"tag": "Ground", "surface": [[-20, 0], [200, 0]], "thickness": 2},
                 {"kind": "seesaw", "position": [25, 0], "length": 10, "swing": 12, "mass": 30})",
               {0, LevelBuilder::kBikeLift, 0});
  bw::GameObject* plank = nullptr;
  for (const auto& o : s.engine.objects())
    if (o->GetComponent<bw::RigidBody>() && o->CompareTag("Ground")) plank = o.get();
  ASSERT_TRUE(plank);
  s.engine.Step(30);
  EXPECT_NEAR(PieceScene::Tilt(*plank), 12.f, 1.5f) << "rests with its near end down";
  float lowest = 12.f;
  for (int f = 0; f < 60 * 12 && s.bike->body->position().x < 34.f; ++f) {
    // Slowly up the plank and over the pivot, as a rider would.
    if (s.bike->body->velocity().x < 3.5f) s.bike->Accelerate();
    else s.bike->StopAcceleration();
    s.engine.Step(1);
    lowest = std::min(lowest, PieceScene::Tilt(*plank));
  }
  EXPECT_LT(lowest, -10.f) << "the far end went down";
  EXPECT_GT(s.bike->body->position().x, 30.f);
  EXPECT_FALSE(s.bike->crash());
}

TEST(LevelPieces, AGateCountsABikePassingFarAboveItsPosts) {
  struct Case {
    float height;  // of the bike's frame above the gate's base, metres
    bool counts;
  };
  for (Case c : {Case{2.f, true}, Case{12.f, true}, Case{30.f, true}, Case{60.f, false}}) {
    PieceScene s(R"({"tag": "Ground", "surface": [[-20, 0], [200, 0]], "thickness": 2},
                   {"tag": "Checkpoint", "position": [10, 0], "size": [1, 4, 4]})",
                 {10, c.height, 0});
    s.engine.Step(2);
    EXPECT_EQ(s.bike->run().lastPoint.get() == &s.Named("Checkpoint 1")->transform(), c.counts) << c.height << " m";
  }
}

// A long ground piece's body leaves out the top the tread closes; every other
// face of it is drawn whole. A piece short enough to cast a shadow keeps its
// body whole (the light's map is drawn from it).
TEST(LevelPieces, AGroundBodyLeavesOutOnlyTheTopItsTreadCovers) {
  PieceScene s(R"({"tag": "Ground", "surface": [[-20, 0], [100, 0]], "thickness": 2, "depth": 6},
      {"tag": "Ground", "surface": [[100, 0], [105, 1]], "thickness": 1, "depth": 6})",
               {0, 2, 0});
  int longPieces = 0, shortPieces = 0;
  for (const auto& o : s.engine.objects()) {
    if (!o->CompareTag("Ground")) continue;
    auto looks = o->GetComponents<bw::MeshRenderer>();
    ASSERT_EQ(looks.size(), 3u) << "body, tread and lip";
    const bw::MeshRenderer& body = *looks[0];
    const bw::MeshRenderer& tread = *looks[1];
    if (body.shape == bw::MeshShape::Box) {
      ++shortPieces;
      continue;
    }
    ++longPieces;
    ASSERT_EQ(body.shape, bw::MeshShape::Triangles);
    bw::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (bw::Vec3 p : body.vertices()) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const bw::Vec3 size = hi - lo;
    // Area drawn facing each way: +x -x +y -y +z -z.
    float area[6] = {};
    const auto& v = body.vertices();
    const auto& idx = body.indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      bw::Vec3 n = (v[idx[t + 1]] - v[idx[t]]).Cross(v[idx[t + 2]] - v[idx[t]]);
      float a = n.Length() / 2;
      if (std::fabs(n.x) > 0) area[n.x > 0 ? 0 : 1] += a;
      else if (std::fabs(n.y) > 0) area[n.y > 0 ? 2 : 3] += a;
      else area[n.z > 0 ? 4 : 5] += a;
    }
    const float whole[6] = {size.y * size.z, size.y * size.z, size.x * size.z,
                            size.x * size.z, size.x * size.y, size.x * size.y};
    for (int f = 0; f < 6; ++f) EXPECT_NEAR(area[f], f == 2 ? 0.f : whole[f], 1e-3f * whole[f]) << "face " << f;
    // The tread closes the opening: as wide and deep, and across its plane.
    EXPECT_GE(tread.size.x, size.x);
    EXPECT_GT(tread.size.z, size.z);
    EXPECT_GT(tread.offset.y + tread.size.y / 2, hi.y);
    EXPECT_LT(tread.offset.y - tread.size.y / 2, hi.y);
  }
  EXPECT_EQ(longPieces, 1);
  EXPECT_EQ(shortPieces, 1);
}
