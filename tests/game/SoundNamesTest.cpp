#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/SoundNames.hpp"
#include "game/BikeFactory.hpp"
#include "platform/audio/SoundBank.hpp"

using namespace bw;

// The names the game plays and the bank's rows agree: every name the game can
// ask for has a row, and every row is one the game asks for.
TEST(SoundBank, ShippedBankHoldsExactlyTheNamesTheGameAsksFor) {
  SoundBank::ClearCache();
  const auto& rows = SoundBank::Load(SoundBank::DefaultPath(std::string(BW_SOURCE_DIR) + "/assets"));
  std::set<std::string> inBank;
  for (const auto& r : rows) inBank.insert(r.name);
  ASSERT_GE(BikeFactory::BikeCount(), 1);
  for (const std::string& name : sound_names::All(BikeFactory::BikeCount()))
    EXPECT_TRUE(inBank.count(name)) << "the game asks for \"" << name << "\", which the bank lacks";
  for (const std::string& name : inBank) EXPECT_TRUE(sound_names::IsAsked(name)) << "no one asks for \"" << name << "\"";
  // The numbered names are told apart from near misses.
  for (const char* asked : {"InGame4", "GhostDeath2", "Bike12", "HeadChop"}) EXPECT_TRUE(sound_names::IsAsked(asked)) << asked;
  for (const char* not_asked : {"InGame5", "GhostDeath0", "GhostDeath", "Bike", "Bike01", "BodyFall1", "headchop"})
    EXPECT_FALSE(sound_names::IsAsked(not_asked)) << not_asked;
}
