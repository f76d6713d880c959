// The shipped levels as data: each one loads, holds what a run needs, and is
// finished by the ride recorded for it; a bad file gets one clear error.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "scenes/LevelCheck.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/device/Log.hpp"

// Checks the level files through LevelLibrary in three ways: the shipped set against the rules a
// run relies on, each shipped level against its recorded ride, and small hand-written texts
// against the parser. Good texts go in to see how one entry becomes one or more pieces with exact
// positions; bad ones must be refused with an error that starts with the file name and goes on to
// the offending field. LoadFile covers problems with the file itself and Parse covers problems
// with the text, and both report through the same error string.
TEST(LevelFiles, TwelveShippedLevelsHoldWhatARunNeeds) {
  // Fatal on purpose: the loop below uses the fixed number 12, so a shorter list must stop the
  // test here before PathOf is asked for an index past its end.
  ASSERT_EQ(LevelLibrary::Count(), 12);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(LevelLibrary::PathOf(i));
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelLibrary::LoadFile(LevelLibrary::PathOf(i), &level, &error)) << error;
    EXPECT_GE(level.Count("Checkpoint"), 1);
    EXPECT_LE(level.Count("Checkpoint"), 3);
    EXPECT_EQ(level.Count("Finish"), 1);
    // The minima and maxima start far outside any real level, so the first matching piece always
    // replaces them.
    float lowestGround = 1e9f, plane = -1e9f, finishX = 0, furthestGate = -1e9f;
    for (const LevelPiece& p : level.pieces) {
      // A position is the box's centre, so the bottom of an unturned box is only half its height
      // below it. Subtracting the whole height leaves half a height to spare: a slab 2 thick with
      // its top at 0 has its centre at -1 and its bottom at -2, and counts as -3 here.
      if (p.tag == "Ground") lowestGround = std::min(lowestGround, p.position.y - p.size.y);
      // The highest final plane is kept, so if a level has several, all of them must lie below the
      // ground.
      if (p.tag == "FinalPlane") plane = std::max(plane, p.position.y);
      if (p.tag == "Finish") finishX = p.position.x;
      if (p.tag == "Checkpoint") furthestGate = std::max(furthestGate, p.position.x);
    }
    EXPECT_LT(plane, lowestGround) << "the final plane must lie below the world";
    // Comparing the furthest gate is enough to place every checkpoint before the finish. The
    // finish position is unambiguous because exactly one was required above.
    EXPECT_LT(furthestGate, finishX);
  }
}

// Both answers of the verdict are checked separately, so a ride can fail for not finishing, for
// being stale, or for both. The checks are not fatal, so one run of the test names all the levels
// with a problem.
TEST(LevelFiles, EveryShippedLevelIsFinishedByItsRecordedRide) {
  bw::Log::SetEcho(false);
  for (int i = 0; i < LevelLibrary::Count(); ++i) {
    LevelCheck::Verdict v = LevelCheck::Verify(i);
    EXPECT_TRUE(v.finishes) << "level " << i << ": " << v.message;
    EXPECT_FALSE(v.stale) << "level " << i << ": " << v.message;
  }
}

TEST(LevelFiles, ABadLevelFileNamesTheFileAndTheField) {
  // The three pieces a level needs, without the enclosing brackets, so that a case can put its bad
  // piece before or after them. A piece put after them is pieces[3]; one put in front is
  // pieces[0], which is why the expected messages use these two indexes.
  const std::string ok = R"({"tag": "Ground", "surface": [[0, 0], [10, 0]]},
    {"tag": "Finish", "position": [8, 0], "size": [1, 4]},
    {"tag": "FinalPlane", "position": [0, -30], "size": [100, 1]})";
  struct Case {
    std::string text;
    // A part of the expected message, which may be a full path with its reason, only the path, or
    // "(document)" when the text as a whole is not a usable level.
    std::string field;
  };
  // Valid levels that would cost the physics without bound: `n` copies of
  // `row` after the three pieces a level needs.
  auto rows = [&](int n, const std::function<std::string(int)>& row) {
    // The three needed pieces come first, so row i is reported as pieces[3 + i].
    std::string text = "{\"name\": \"x\", \"pieces\": [" + ok;
    for (int i = 0; i < n; ++i) text += ", " + row(i);
    return text + "]}";
  };
  // A kicker expands into three pieces, and the limit counts the expanded ones. Up to pieces[1366]
  // there are 3 + 3 * 1364 = 4095 pieces; pieces[1367] brings them to 4098, past 4096. With 300
  // kickers there are only 903, so that case can fail only on the overlaps.
  const std::string kicker = R"({"kind": "kickers", "from": [30, 0], "count": 1, "length": 5, "height": 1.5, "spacing": 12})";
  // The 4200 single blocks stand 2 apart in rows 3 apart, so they never touch and the piece limit
  // is what stops them, at the 4097th piece. For long values, 37 characters and three dots are
  // quoted. 1e400 does not fit a double, so it is refused with the index of the number itself,
  // while 1e308 fits and is refused by the range check of its field. The surface from -4000 to
  // 4000 has both points within 5000 m of the start, yet they lie 8000 m apart.
  const Case cases[] = {
      // 1,600 kicker rows on one spot (168 KB) stalled the first frame for
      // minutes; 300 are fewer pieces than the limit but overlap as badly.
      {rows(1600, [&](int) { return kicker; }), "pieces[1367]: makes more than 4096 pieces"},
      {rows(300, [&](int) { return kicker; }), "overlaps more than 64 other pieces"},
      {rows(4200, [](int i) { return R"({"tag": "Obstacles", "position": [)" + std::to_string(i % 2000 * 2) + ", " + std::to_string(5 + i / 2000 * 3) + R"(], "size": [1, 1]})"; }),
       "pieces[4096]: makes more than 4096 pieces"},
      // Stacks of 20 overlapping blocks: 190 pairs each, 19 overlaps a block.
      {rows(200, [](int i) { return R"({"tag": "Obstacles", "position": [)" + std::to_string(100 + (i / 20) * 10) + R"(, 5], "size": [1, 1]})"; }),
       "pieces[111]: brings the overlapping pieces past 1024 pairs"},
      {"{\"name\": \"x\", \"pieces\": [" + ok, "(document)"},
      {"[1, 2]", "(document)"},
      {"{\"name\": 3, \"pieces\": [" + ok + "]}", "name: must be a string"},
      {"{\"name\": \"x\", \"pieces\": {}}", "pieces: must be an array"},
      {"{\"name\": \"x\", \"pieces\": [{\"tag\": \"Lava\", \"position\": [0, 0], \"size\": [1, 1]}, " + ok + "]}",
       "pieces[0].tag: unknown tag \"Lava\""},
      // A long bad value is quoted by its first characters only.
      {"{\"name\": \"x\", \"pieces\": [{\"tag\": \"" + std::string(1 << 19, 'L') + "\", \"position\": [0, 0], \"size\": [1, 1]}, " + ok + "]}",
       "pieces[0].tag: unknown tag \"" + std::string(37, 'L') + "...\""},
      {"{\"name\": \"x\", \"pieces\": [{\"" + std::string(1 << 19, 'k') + "\": 1}, " + ok + "]}",
       "pieces[0]." + std::string(37, 'k') + "...: unknown field"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Obstacles\", \"position\": [1, \"2\"], \"size\": [1, 1]}]}",
       "pieces[3].position"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Obstacles\", \"position\": [1, 2], \"size\": [1, -1]}]}",
       "pieces[3].size: must be from 0.01 to 5000 m"},
      // Numbers beyond a double's range, and finite ones no level can hold.
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Obstacles\", \"position\": [1, 1e400], \"size\": [1, 1]}]}",
       "pieces[3].position[1]: is a number beyond the range of a double"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Obstacles\", \"position\": [1, 2], \"size\": [1e308, 1]}]}",
       "pieces[3].size: must be from 0.01 to 5000 m"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Obstacles\", \"position\": [1e308, 2], \"size\": [1, 1]}]}",
       "pieces[3].position: must lie within 5000 m of the start"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Ground\", \"surface\": [[0, 0], [10, 0]], \"thickness\": 1e308}]}",
       "pieces[3].thickness: must be from 0.01 to 5000 m"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Ground\", \"surface\": [[0, 0], [-1e308, 0]]}]}",
       "pieces[3].surface[1]: must lie within 5000 m of the start"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Ground\", \"surface\": [[-4000, 0], [4000, 0]]}]}",
       "pieces[3].surface: must have its two points from 0.01 to 5000 m apart"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Obstacles\", \"position\": [1, 2], \"size\": [1, 1], \"depth\": 1e-300}]}",
       "pieces[3].depth: must be from 0.01 to 5000 m"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Obstacles\", \"position\": [1, 2], \"size\": [1, 1], \"angle\": 1e308}]}",
       "pieces[3].angle: must be from -360 to 360 degrees"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Ground\", \"position\": [1, 2], \"size\": [1, 1], \"colour\": \"#fff\"}]}",
       "pieces[3].colour: unknown field"},
      {"{\"name\": \"x\", \"pieces\": [" + ok + ", {\"tag\": \"Ground\", \"position\": [1, 2], \"size\": [1, 1], \"color\": \"red\"}]}",
       "pieces[3].color"},
      {"{\"name\": \"x\", \"pieces\": [{\"tag\": \"Ground\", \"surface\": [[0, 0], [10, 0]]}, {\"tag\": \"FinalPlane\", \"position\": [0, -30], \"size\": [100, 1]}]}",
       "pieces: has no piece tagged \"Finish\""},
  };
  for (const Case& c : cases) {
    LevelData level;
    std::string error;
    // Some texts are over half a million characters long, so only their start is printed when a
    // check fails.
    EXPECT_FALSE(LevelLibrary::Parse(c.text, "level05.json", &level, &error)) << c.text.substr(0, 200);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(error.rfind("level05.json: ", 0), 0u) << error.substr(0, 200);
    // Keeps the message short even when the bad tag or field name is 524288 characters long.
    EXPECT_LT(error.size(), 300u);
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  // The counterpart to the cases above: the three shared pieces parse on their own, so a refusal
  // there comes from what the case added or changed.
  LevelData level;
  std::string error;
  EXPECT_TRUE(LevelLibrary::Parse("{\"name\": \"x\", \"pieces\": [" + ok + "]}", "level05.json", &level, &error)) << error;
  // The error carries only the last part of the path, so it reads the same whatever folder the
  // levels are loaded from.
  EXPECT_FALSE(LevelLibrary::LoadFile("/nonexistent/level40.json", &level, &error));
  EXPECT_EQ(error, "level40.json: (file): cannot be read");
}

// Only a regular file of sensible size is read: a FIFO in a level's place
// would otherwise block the level load for ever, a directory abort it.
TEST(LevelFiles, OnlyARegularFileOfSensibleSizeIsRead) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("bw-level-kinds-" + std::to_string(::getpid()));
  // Creates the parent folder and, in the same call, a directory bearing a level file's name.
  fs::create_directories(dir / "level01.json");
  ASSERT_EQ(::mkfifo((dir / "level02.json").c_str(), 0600), 0);
  // Writes 2097152 spaces, twice the limit. The temporary stream closes at the end of the
  // statement, so the file is complete before it is loaded.
  std::ofstream(dir / "level03.json") << std::string(2 << 20, ' ');
  struct Case {
    const char* file;
    const char* error;
  };
  for (const Case& c : {Case{"level01.json", "level01.json: (file): is a directory, not a file"},
                        Case{"level02.json", "level02.json: (file): is not a regular file"},
                        Case{"level03.json", "level03.json: (file): is larger than 1048576 bytes"}}) {
    LevelData level;
    std::string error;
    EXPECT_FALSE(LevelLibrary::LoadFile((dir / c.file).string(), &level, &error));
    // The whole message is compared, so each kind of wrong file must be told apart from the others
    // and from one that cannot be read.
    EXPECT_EQ(error, c.error);
  }
  fs::remove_all(dir);
}

// The surface runs 4 across and 3 up, a 3-4-5 triangle, so length, angle and centre have round
// values that can be checked by hand.
TEST(LevelFiles, ASurfacePieceLaysItsTopFaceBetweenItsTwoPoints) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(LevelLibrary::Parse(R"({"name": "r", "pieces": [
      {"tag": "Ground", "surface": [[0, 0], [4, 3]], "thickness": 1},
      {"tag": "Finish", "position": [8, 0], "size": [1, 4]},
      {"tag": "FinalPlane", "position": [0, -30], "size": [100, 1]}]})",
                                  "r.json", &level, &error))
      << error;
  const LevelPiece& ramp = level.pieces[0];
  // The length is measured along the slope: the square root of 4 * 4 + 3 * 3.
  EXPECT_FLOAT_EQ(ramp.size.x, 5.f);
  EXPECT_NEAR(ramp.angle, 36.87f, 0.01f);
  // Centre: the surface midpoint (2, 1.5) moved half the thickness along the down normal (0.6, -0.8).
  EXPECT_NEAR(ramp.position.x, 2.3f, 1e-4f);
  // From the midpoint height 1.5, half the thickness along the normal gives 1.5 - 0.5 * 0.8.
  EXPECT_NEAR(ramp.position.y, 1.1f, 1e-4f);
}

// Expanded pieces keep the order of the entries in the file, and the indexes below depend on it:
// plain ground, three treads, two kickers, then the see-saw.
TEST(LevelFiles, BuildingBlocksExpandIntoTheirPieces) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(LevelLibrary::Parse(R"({"name": "k", "pieces": [
      {"tag": "Ground", "surface": [[0, 0], [100, 0]], "thickness": 2},
      {"kind": "steps", "from": [10, 0], "count": 3, "rise": 0.25, "run": 4},
      {"kind": "kickers", "from": [30, 0], "count": 2, "length": 5, "height": 1.5, "spacing": 12},
      {"kind": "seesaw", "position": [60, 0], "length": 8, "swing": 12, "mass": 30},
      {"kind": "ceiling", "under": [[70, 2.8], [85, 2.8]], "thickness": 0.5},
      {"tag": "Finish", "position": [95, 0], "size": [1, 4]},
      {"tag": "FinalPlane", "position": [0, -30], "size": [300, 1]}]})",
                                  "k.json", &level, &error))
      << error;
  // Top face of a piece (boxes turned about z): centre plus half the height along its up.
  auto top = [](const LevelPiece& p, float along) {
    const float a = p.angle * bw::kDeg2Rad;
    // The last term moves the point along the turned box, by a signed distance from its centre.
    return p.position.y + std::cos(a) * p.size.y / 2 + std::sin(a) * along;
  };
  // These point into level.pieces, so they may be used only until level is handed to Parse again
  // further down.
  std::vector<const LevelPiece*> ground, obstacles, scenery;
  for (const LevelPiece& p : level.pieces) {
    if (p.tag == "Ground") ground.push_back(&p);
    if (p.tag == "Obstacles") obstacles.push_back(&p);
    if (p.tag == "Untagged") scenery.push_back(&p);
  }
  // 1 plain ground + 3 treads + 2 kickers of 3 pieces + the plank and its wedge.
  ASSERT_EQ(ground.size(), 1u + 3u + 6u + 2u);
  for (int i = 0; i < 3; ++i) {
    const LevelPiece& tread = *ground[1 + i];
    // Each tread's top is one rise above the one before: 0.25, 0.5, 0.75.
    EXPECT_NEAR(top(tread, 0), 0.25f * (i + 1), 1e-4f) << "tread " << i;
    // The first tread spans x 10 to 14, so its centre is at 12; the next ones follow one run of 4
    // further on.
    EXPECT_NEAR(tread.position.x, 12.f + 4.f * i, 1e-4f);
  }
  // Each kicker's second slab ends at its lip, `height` up at `length` along.
  for (int k = 0; k < 2; ++k) {
    // Four ground pieces come before the kickers and each kicker takes three, so the second slabs
    // are at 5 and 8.
    const LevelPiece& upper = *ground[4 + 3 * k + 1];
    // The lips are at x 35 and 47: the start, 12 of spacing per kicker, and the length of 5.
    const float lipX = 30.f + 12.f * k + 5.f;
    const float a = upper.angle * bw::kDeg2Rad;
    // Goes from the slab's centre half its thickness along its up direction (-sin, cos). Half its
    // length along (cos, sin), added below, then reaches the upper far corner, which is the lip.
    const bw::Vec3 topCentre{upper.position.x - std::sin(a) * upper.size.y / 2,
                             upper.position.y + std::cos(a) * upper.size.y / 2, 0};
    EXPECT_NEAR(topCentre.x + std::cos(a) * upper.size.x / 2, lipX, 1e-3f);
    EXPECT_NEAR(topCentre.y + std::sin(a) * upper.size.x / 2, 1.5f, 1e-3f);
  }
  // The see-saw is the last entry to yield ground: its plank is next to last and the wedge is
  // last.
  const LevelPiece& plank = *ground[ground.size() - 2];
  EXPECT_FLOAT_EQ(plank.mass, 30.f);
  EXPECT_FLOAT_EQ(plank.swing, 12.f);
  // The entry gives no tilt, and the plank then starts at the full swing of 12 degrees.
  EXPECT_FLOAT_EQ(plank.angle, 12.f) << "starts with its near end down";
  // The stand is just high enough for the low end to touch the ground.
  EXPECT_NEAR(plank.position.y - 4.f * std::sin(12.f * bw::kDeg2Rad) - plank.size.y / 2, 0.f, 1e-4f);
  ASSERT_EQ(obstacles.size(), 1u);
  EXPECT_NEAR(obstacles[0]->position.y - obstacles[0]->size.y / 2, 2.8f, 1e-4f) << "the beam's underside";
  EXPECT_EQ(scenery.size(), 3u);  // the see-saw's stand and the beam's two posts

  struct Case {
    std::string piece, field;
  };
  const Case bad[] = {
      {R"({"kind": "ramp", "from": [0, 0]})", "pieces[0].kind: unknown kind \"ramp\""},
      {R"({"kind": "steps", "from": [0, 0], "count": 3, "run": 2})", "pieces[0].rise: is missing"},
      {R"({"kind": "steps", "from": [0, 0], "count": 0, "rise": 1, "run": 2})", "pieces[0].count"},
      {R"({"kind": "kickers", "from": [0, 0], "count": 1, "length": 3, "height": 1, "angle": 4})",
       "pieces[0].angle: unknown field"},
      {R"({"kind": "seesaw", "position": [0, 0], "length": 8, "swing": 10, "tilt": 20})",
       "pieces[0].tilt: must lie within the swing"},
      {R"({"kind": "seesaw", "position": [0, 0], "length": 8, "mass": 0})", "pieces[0].mass"},
      {R"({"kind": "ceiling", "under": [[0, 3]]})", "pieces[0].under"},
  };
  // Starts with a comma because it follows the bad piece, which is therefore always pieces[0].
  const std::string rest = R"(, {"tag": "Ground", "surface": [[0, 0], [10, 0]]},
      {"tag": "Finish", "position": [8, 0], "size": [1, 4]}, {"tag": "FinalPlane", "position": [0, -30], "size": [100, 1]}]})";
  for (const Case& c : bad) {
    EXPECT_FALSE(LevelLibrary::Parse("{\"name\": \"x\", \"pieces\": [" + c.piece + rest, "level07.json", &level, &error))
        << c.piece;
    // File name and field are searched for as one string, so the field path must come directly
    // after the file name.
    EXPECT_NE(error.find("level07.json: " + c.field), std::string::npos) << error;
  }
}
