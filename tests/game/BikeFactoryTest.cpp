// Bike templates: every shipped bike builds with its riders, and a bad file
// is refused with one clear line instead of a half-built bike.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "RideScene.hpp"

using namespace bw;

// Bike numbers run from 1 to BikeCount() without gaps, so a numbered template that fails to build
// stops the test at its own number. The half second of riding lets each bike settle before its
// contact and tilt are read.
TEST(BikeFactory, EveryShippedBikeBuildsWithItsRiders) {
  ASSERT_GE(BikeFactory::BikeCount(), 3);
  // A set drops equal values, so two bikes sharing a speed would leave it smaller than BikeCount()
  // and fail the last check.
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
    EXPECT_FALSE(s.bike->crash()) << n;
    EXPECT_TRUE(s.bike->onGround) << n;
    EXPECT_NEAR(s.frame().rotation().EulerAngles().z, 0.f, 6.f);
    speeds.insert(s.bike->speed);
  }
  EXPECT_EQ(speeds.size(), static_cast<size_t>(BikeFactory::BikeCount()));  // they differ
}

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Parsing throws on a missing or malformed file, so a broken shipped file ends the test instead of
// yielding an empty document.
json Shipped(const std::string& file) { return json::parse(std::ifstream(BikeFactory::DefaultDir() + "/" + file)); }

// A folder of bike templates for one case; gone with the fixture.
struct BikeDir {
  // The process id keeps test programs running side by side apart. Within one process the path is
  // the same for every case, so only one BikeDir may exist at a time.
  fs::path dir = fs::temp_directory_path() / ("bw-bikes-" + std::to_string(::getpid()));
  BikeDir() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The next case puts other text under the same path, so templates remembered from an earlier
    // case must go first.
    BikeFactory::ClearCache();
  }
  ~BikeDir() {
    BikeFactory::ClearCache();
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the whole text is on disk before a
  // bike is built from it.
  void Write(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }
  // Copying onto an existing file throws, so each name can be copied once per folder and not after
  // a Write of the same name.
  void Copy(const std::string& file) const { fs::copy_file(BikeFactory::DefaultDir() + "/" + file, dir / file); }
};

// Takes a Log::Count() read before the action under test and returns the text of every later line
// that is not Info, warnings included.
std::vector<std::string> Errors(int mark) {
  std::vector<std::string> out;
  for (const LogLine& l : Log::Since(mark))
    if (l.level != LogLevel::Info) out.push_back(l.text);
  return out;
}

// Stands on its wheels with the rider aboard, and drives off under throttle.
void ExpectRideable(RideScene& s) {
  s.Ride(0.5f);
  EXPECT_FALSE(s.bike->crash());
  EXPECT_TRUE(s.bike->onGround);
  EXPECT_TRUE(s.bike->hips && s.bike->leftHand && s.bike->rightFoot);
  EXPECT_NEAR(s.frame().rotation().EulerAngles().z, 0.f, 6.f);
  s.bike->Accelerate();
  s.Ride(2.f);
  EXPECT_GT(s.frame().position().x, 3.f);
  EXPECT_FALSE(s.bike->crash());
}

}  // namespace

// A bad template is refused where it enters, with one line naming the file and
// the field; the first sound template of the folder rides in its place.
TEST(BikeFactory, ABadTemplateNamesFileAndFieldAndTheNextSoundOneRides) {
  const json good = Shipped("bike1.json");
  // Each change is made on a fresh copy of the sound template, so a case holds exactly one fault.
  auto with = [&](const std::function<void(json&)>& change) {
    json j = good;
    change(j);
    return j.dump();
  };
  // A json value cannot hold 1e400 as a number, so a marker is dumped and then swapped in the
  // text: "mass":7777 becomes "mass":1e400. The first 7777 found must be this one.
  std::string overflow = with([](json& j) { j["frame"]["mass"] = 7777; });
  overflow.replace(overflow.find("7777"), 4, "1e400");
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"wrong type", with([](json& j) { j["controller"]["speed"] = "fast"; }), "controller.speed: must be a number"},
      {"missing part", with([](json& j) { j.erase("frontWheel"); }), "frontWheel: is missing"},
      {"unknown joint", with([](json& j) { j["joints"]["frontSuspensio"] = json::object(); }),
       "joints.frontSuspensio: unknown field"},
      {"non-numeric mass", with([](json& j) { j["frame"]["mass"] = "heavy"; }), "frame.mass: must be a number"},
      {"empty file", "", "(document): not valid JSON"},
      {"number past a double", overflow, "frame.mass: is a number beyond the range of a double"},
      {"massless frame", with([](json& j) { j["frame"]["mass"] = 0; }), "frame.mass: must be from 0.001 to 1000"},
      {"absurd size", with([](json& j) { j["rearWheel"]["colliders"][0]["radius"] = 1e308; }),
       "rearWheel.colliders[0].radius: must be from 0.001 to 100"},
      {"unknown rider", with([](json& j) { j["riders"] = {1, 9}; }), "riders[1]: riders.json has no rider 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BikeDir d;
    d.Copy("riders.json");
    d.Copy("bike2.json");
    d.Write("bike1.json", c.text);
    // Read before the scene is built, so lines from earlier cases are not counted.
    const int mark = Log::Count();
    RideScene s({}, {0, 0.02f, 0}, 1, false, d.dir.string());
    ASSERT_TRUE(s.bike);
    auto lines = Errors(mark);
    // Stops the case here on a wrong count, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string("bike1.json: ") + c.says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("riding bike2.json instead"), std::string::npos) << lines[0];
    // Bike 1 was asked for, so bike 2's speed shows whose template was really built; the name
    // lookup for number 1 must follow the same substitution.
    EXPECT_EQ(s.bike->speed, Shipped("bike2.json")["controller"]["speed"].get<float>());
    EXPECT_EQ(BikeFactory::BikeName(1, d.dir.string()), "Thornback");
    ExpectRideable(s);
    EXPECT_EQ(Errors(mark).size(), 1u);  // said once, however often the bike is built
  }
}

// With no sound template (or no sound riders file) the built-in bike or rider rides.
TEST(BikeFactory, WithoutASoundTemplateTheBuiltInBikeOrRiderRides) {
  struct Case {
    const char* what;
    bool goodBike, goodRiders;
    // Expected pieces in the order they are logged: the riders file's refusal comes before the
    // bike's.
    std::vector<const char*> says;
  };
  const Case cases[] = {
      {"the only bike is bad", false, true, {"bike1.json: frame: must be an object; riding the built-in bike instead"}},
      {"the riders file is bad", true, false, {"riders.json: riders[0].scale: must be a number"}},
      {"both are bad", false, false, {"riders.json: riders[0].scale", "bike1.json: frame: must be an object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BikeDir d;
    if (c.goodBike) d.Copy("bike1.json");
    else d.Write("bike1.json", [] { json j = Shipped("bike1.json"); j["frame"] = 3; return j.dump(); }());
    if (c.goodRiders) {
      d.Copy("riders.json");
    } else {
      json r = Shipped("riders.json");
      // One bad field in the first rider refuses the whole file: the count below drops to 1, the
      // built-in rider, rather than to the remaining sound ones.
      r["riders"][0]["scale"] = "tall";
      d.Write("riders.json", r.dump());
    }
    const int mark = Log::Count();
    RideScene s({}, {0, 0.02f, 0}, 1, false, d.dir.string());
    ASSERT_TRUE(s.bike);
    auto lines = Errors(mark);
    ASSERT_EQ(lines.size(), c.says.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(c.says[i]), std::string::npos) << lines[i];
    EXPECT_EQ(BikeFactory::RiderCount(d.dir.string()), c.goodRiders ? static_cast<int>(Shipped("riders.json")["riders"].size()) : 1);
    // Entry 0 is the empty slot, so two entries are the least that can hold a rider at index 1.
    ASSERT_GE(s.bike->characters.size(), 2u);
    EXPECT_TRUE(s.bike->characters[1]);
    ExpectRideable(s);
  }
}
