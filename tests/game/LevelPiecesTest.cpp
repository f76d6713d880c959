// Level pieces with physics of their own, ridden by a real bike: the see-saw
// tips under it, and a gate counts a bike that passes far above its posts.
#include <gtest/gtest.h>

#include "game/BikeFactory.hpp"
#include "game/LevelBuilder.hpp"
#include "game/LevelLibrary.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"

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
