/*
 * Checks what a loaded location offers: its own fields, its animals in order, and each animal's
 * pictures, parts, skeleton and sounds. Tests load by id through WorldMapConfig::Load, which reads
 * from the resource store the fixture provides and returns a null pointer when there is nothing to
 * load. The log is part of the result: a plain id without an asset stays silent, while an id that
 * is not a plain name gives a warning.
 */
#include "game/content/world_map_config.h"

#include "tests/common/case_name.h"
#include "tests/game/content/content_fixture.h"

#include "engine/store/resource_store.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;
using game::AnimalConfigPtr;
using game::WorldMapConfig;

// Turns the list into plain ids, so one comparison checks members, order and length and prints
// readable text on failure.
std::vector<std::string> Ids(const std::vector<AnimalConfigPtr>& animals) {
  std::vector<std::string> ids;
  for (const auto& a : animals) ids.push_back(a->AnimalId());
  return ids;
}

class WorldMapConfigTest : public testing_support::ContentTest {};

TEST_F(WorldMapConfigTest, LoadsALocationWithItsAnimalsInOrder) {
  auto home = WorldMapConfig::Load("Map_Home");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->MapId(), "Map_Home");
  EXPECT_TRUE(home->IsAutoUnlock());
  EXPECT_EQ(Ids(home->Animals()), (std::vector<std::string>{"Cow", "Pig", "Sheep"}));
  ASSERT_TRUE(home->GameplayBackground());
  EXPECT_EQ(home->GameplayBackground()->PictureSize(), (engine::Vec2{32, 18}));
  EXPECT_EQ(home->NextLevelMapId(), "Map_Garden");
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty());
  EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty());
}

// The config built from an empty definition shows that auto unlock is true by default, so it is
// Map_Garden's false that proves a stored value was read.
TEST_F(WorldMapConfigTest, StoredValuesOverrideTheDefaultsAndAbsentOnesKeepThem) {
  auto garden = WorldMapConfig::Load("Map_Garden");
  ASSERT_TRUE(garden);
  EXPECT_FALSE(garden->IsAutoUnlock());
  auto seven = WorldMapConfig::Load("Map_Seven");
  ASSERT_TRUE(seven);
  EXPECT_TRUE(seven->IsAutoUnlock());
  EXPECT_EQ(seven->Animals().size(), 7u);
  EXPECT_EQ(seven->GameplayBackground(), nullptr);
  EXPECT_EQ(seven->NextLevelMapId(), "");
  EXPECT_TRUE(game::WorldMapConfig(game::WorldMapConfigDef{}).IsAutoUnlock());
}

TEST_F(WorldMapConfigTest, AnAnimalListedTwiceIsOneObjectNamedAfterItsAsset) {
  auto home = WorldMapConfig::Load("Map_Home");
  auto garden = WorldMapConfig::Load("Map_Garden");
  ASSERT_TRUE(home && garden);
  ASSERT_EQ(garden->Animals().back()->AnimalId(), "Cow");
  // Compares pointers, not contents: both locations must hold the very same Cow. The same goes for
  // loading Map_Home again below.
  EXPECT_EQ(garden->Animals().back(), home->Animals().front());
  EXPECT_EQ(WorldMapConfig::Load("Map_Home"), home);
}

TEST_F(WorldMapConfigTest, TheEndOfTheChainLoadsAsNothing) {
  auto garden = WorldMapConfig::Load("Map_Garden");
  ASSERT_TRUE(garden);
  // A next id without an asset is a normal end of the chain and logs nothing, whereas a missing
  // animal in a location's list is an error.
  EXPECT_FALSE(WorldMapConfig::Load(garden->NextLevelMapId()));  // names no asset
  auto seven = WorldMapConfig::Load("Map_Seven");
  EXPECT_FALSE(WorldMapConfig::Load(seven->NextLevelMapId()));  // empty
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty());
  EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty());
}

TEST_F(WorldMapConfigTest, AnimalCarriesPicturePartsSkeletonAndSounds) {
  auto home = WorldMapConfig::Load("Map_Home");
  ASSERT_TRUE(home);
  // Only a reference; the animal is reached through home, which therefore stays in scope for the
  // whole test.
  const game::AnimalConfig& cow = *home->Animals().front();
  ASSERT_TRUE(cow.FullSprite());
  EXPECT_EQ(cow.FullSprite()->PictureSize(), (engine::Vec2{24, 16}));
  ASSERT_EQ(cow.PartConfigs().size(), 3u);
  EXPECT_EQ(cow.PartConfigs()[0].Sprite()->PictureSize(), (engine::Vec2{8, 8}));
  EXPECT_EQ(cow.PartConfigs()[0].Position(), (engine::Vec2{4, 4}));
  EXPECT_EQ(cow.PartConfigs()[1].Position(), (engine::Vec2{12, 12}));
  EXPECT_EQ(cow.AnimationPath(), "Animals/Cow/skeleton.json");
  EXPECT_EQ(cow.Animation(), cow.AnimationPath());
  ASSERT_EQ(cow.AnimalSounds().size(), 1u);
  // Allows a small deviation in the decoded length: 0.098 to 0.102 passes.
  EXPECT_NEAR(cow.AnimalSounds()[0]->Length(), 0.1, 0.002);
}

TEST_F(WorldMapConfigTest, PartsMayBeRegionsOfAnAtlas) {
  auto seven = WorldMapConfig::Load("Map_Seven");
  ASSERT_TRUE(seven);
  const game::AnimalConfig& fox = *seven->Animals().back();
  ASSERT_EQ(fox.AnimalId(), "Fox");
  ASSERT_EQ(fox.PartConfigs().size(), 2u);
  // The rect is x, y, width, height, so this part covers x 16 to 32 and y 0 to 8 of the shared
  // texture.
  EXPECT_EQ(fox.PartConfigs()[1].Sprite()->region, (engine::Rect{16, 0, 16, 8}));
  EXPECT_EQ(fox.PartConfigs()[0].Sprite()->texture, fox.PartConfigs()[1].Sprite()->texture);
  EXPECT_TRUE(fox.AnimationPath().empty());
  EXPECT_TRUE(fox.AnimalSounds().empty());
}

struct UnsafeId {
  const char* name;
  // A std::string and not a C string, because one of the ids contains a zero character.
  std::string id;
};

class UnsafeLocationId : public testing_support::ContentTest,
                         public ::testing::WithParamInterface<UnsafeId> {};

// The selected location id comes from the settings file, which anyone can edit; an id is a
// plain name, so that one location cannot be loaded a second time under another name.
TEST_P(UnsafeLocationId, LoadsNothingAndWarns) {
  EXPECT_FALSE(WorldMapConfig::Load(GetParam().id));
  // Exactly one warning and, below, no error: the id is refused as a name before any content could
  // be found malformed.
  EXPECT_EQ(log_.Lines(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty());
}

// The explicit length 9 counts the eight letters of Map_Home plus the zero; without it the string
// would end early and become the valid id "Map_Home". "./Map_Home" and "Map_Home.json" are the
// second names for one location that must not work.
INSTANTIATE_TEST_SUITE_P(Cases, UnsafeLocationId,
                         ::testing::Values(UnsafeId{"OtherFolder", "../Animals/Cow"},
                                           UnsafeId{"FarUp", "../../../../etc/passwd"},
                                           UnsafeId{"DotDot", ".."},
                                           UnsafeId{"Absolute", "/etc/passwd"},
                                           UnsafeId{"Backslashes", "Map_Home\\..\\x"},
                                           UnsafeId{"Nul", std::string("Map_Home\0", 9)},
                                           UnsafeId{"SubFolder", "sub/Map_Home"},
                                           UnsafeId{"Dot", "./Map_Home"},
                                           UnsafeId{"WithExtension", "Map_Home.json"}),
                         testing_support::NameMember());

}  // namespace
