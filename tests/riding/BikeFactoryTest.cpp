// Bike templates: every shipped bike builds with its riders, and a bad file
// is refused with one clear line instead of a half-built bike.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>

#include "RideScene.hpp"

using namespace bw;

// Bike numbers start at 1, so the loop includes BikeCount itself, and each turn builds a separate
// RideScene for its bike.
TEST(BikeFactory, EveryShippedBikeBuildsWithItsRiders) {
  ASSERT_GE(BikeFactory::BikeCount(), 3);
  // A set drops duplicates: with three bikes of which two share a speed it holds 2 entries, and
  // the size check after the loop fails.
  std::set<float> speeds;
  for (int n = 1; n <= BikeFactory::BikeCount(); ++n) {
    RideScene s({}, {0, 0.02f, 0}, n);
    ASSERT_TRUE(s.bike) << n;
    s.Ride(0.5f);
    EXPECT_GE(s.bike->characters.size(), 4u) << n;  // entry 0 stays empty
    EXPECT_FALSE(s.bike->characters[0]);
    EXPECT_TRUE(s.bike->hips && s.bike->leftHand && s.bike->rightFoot) << n;
    EXPECT_EQ(s.frame().gameObject().tag(), "Player");
    EXPECT_EQ(s.frame().gameObject().layer(), Layers::Get("Motorcycle"));
    EXPECT_EQ(s.bike->hips->gameObject().layer(), Layers::Get("Ragdoll"));
    // Standing still it stays upright on its wheels, rider aboard.
    EXPECT_FALSE(Motorcycle_Controller::crash) << n;
    EXPECT_TRUE(s.bike->onGround) << n;
    EXPECT_NEAR(s.frame().rotation().EulerAngles().z, 0.f, 6.f);
    speeds.insert(s.bike->speed);
  }
  EXPECT_EQ(speeds.size(), static_cast<size_t>(BikeFactory::BikeCount()));  // they differ
}

TEST(BikeFactory, BadTemplatesAreRefusedWithOneLine) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "bw_bad_bikes";
  fs::create_directories(dir);
  // Valid rider data leaves bike1.json as the only broken input. Overwriting keeps a leftover from
  // an interrupted run from making the copy throw.
  fs::copy_file(BikeFactory::DefaultDir() + "/riders.json", dir / "riders.json", fs::copy_options::overwrite_existing);
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The first text is cut off mid-object, so the error must name the file; the second parses but
  // lacks a key, so the error must quote that key.
  const Case cases[] = {
      {"{\"frame\": {", "bike1.json"},
      {"{\"controller\": {}, \"seat\": {}}", "\"frame\""},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Create reads it.
    std::ofstream(dir / "bike1.json") << c.text;
    BikeFactory::ClearCache();
    Engine e;
    Log::SetEcho(false);
    // The mark is taken after the engine exists, so lines logged during its construction are not
    // counted.
    int mark = Log::Count();
    EXPECT_EQ(BikeFactory::Create(e, 1, 1, {}, {}, dir.string()), nullptr);
    auto lines = Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(c.mentions), std::string::npos) << lines[0].text;
    EXPECT_TRUE(e.Roots().empty());
  }
  BikeFactory::ClearCache();
  fs::remove_all(dir);
}
