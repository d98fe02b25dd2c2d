/*
 * Checks how a location's animal list becomes a queue of levels, each with one chosen animal and
 * the others offered beside it. Location builds the input in memory from plain ids and Ids turns
 * results back into strings, so expectations read as id lists. The pool cases pin how many others
 * a level gets and how varied they are; the remaining tests cover the starting point, the varying
 * order and a very long list. The others are drawn anew on each build, so the tests about them
 * repeat it.
 */
#include "tests/common/engine_fixture.h"

#include "game/content/world_map_config.h"
#include "game/modes/mode0/drag_animal_task_queue_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using game::AnimalConfig;
using game::AnimalConfigPtr;
using game::DragAnimalTaskQueueLoader;

game::WorldMapConfig Location(const std::vector<std::string>& ids) {
  game::WorldMapConfigDef def;
  def.mapId = "Map_Test";
  for (const auto& id : ids) def.animals.push_back(std::make_shared<AnimalConfig>(id));
  return game::WorldMapConfig(def);
}

std::vector<std::string> Ids(const std::vector<AnimalConfigPtr>& animals) {
  std::vector<std::string> out;
  for (const auto& a : animals) out.push_back(a->AnimalId());
  return out;
}

struct PoolCase {
  std::vector<std::string> animals;
  std::size_t distinctOthers;  // how many different animals the three others hold
};

class OtherAnimals : public testing_support::EngineTest,
                     public testing::WithParamInterface<PoolCase> {};

// A single draw could miss the chosen animal by luck, so each pool is built 20 times.
TEST_P(OtherAnimals, NeverTheChosenOneAndAsManyDifferentAsTheLocationAllows) {
  const auto location = Location(GetParam().animals);
  for (int run = 0; run < 20; ++run) {
    const auto levels = DragAnimalTaskQueueLoader::BuildLevels(location, "");
    ASSERT_EQ(levels.size(), GetParam().animals.size());
    for (const auto& level : levels) {
      const auto others = Ids(level.OtherAnimals);
      const std::set<std::string> distinct(others.begin(), others.end());
      // Three cards are dealt even when the pool is too small for three different ones: with {A,
      // B}, the level of A gets B three times, so the size is 3 and the distinct count 1.
      EXPECT_EQ(others.size(), GetParam().animals.size() == 1 ? 0u : 3u);
      EXPECT_EQ(distinct.size(), GetParam().distinctOthers);
      EXPECT_EQ(distinct.count(level.ChosenAnimal->AnimalId()), 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OtherAnimals,
    testing::Values(PoolCase{{"A", "B", "C", "D", "E", "F"}, 3}, PoolCase{{"A", "B", "C", "D"}, 3},
                    PoolCase{{"A", "B", "C"}, 2}, PoolCase{{"A", "B"}, 1},
                    // A single animal leaves nothing to draw: that level has only its own card.
                    PoolCase{{"A"}, 0}),
    [](const testing::TestParamInfo<PoolCase>& i) {
      // The name comes from the pool's size alone and gtest wants unique names, so a second case
      // with as many animals would clash.
      return "PoolOf" + std::to_string(i.param.animals.size());
    });

class Levels : public testing_support::EngineTest {};

TEST_F(Levels, StartAtThePickedAnimalOrAtTheFirstWhenItIsMissing) {
  const auto location = Location({"Cow", "Pig", "Sheep", "Horse"});
  auto chosen = [&](const std::string& start) {
    std::vector<std::string> out;
    for (const auto& l : DragAnimalTaskQueueLoader::BuildLevels(location, start))
      out.push_back(l.ChosenAnimal->AnimalId());
    return out;
  };
  // The list is cut, not rotated: Cow and Pig do not come round again after Horse.
  EXPECT_EQ(chosen("Sheep"), (std::vector<std::string>{"Sheep", "Horse"}));
  EXPECT_EQ(chosen("Horse"), (std::vector<std::string>{"Horse"}));
  EXPECT_EQ(chosen("Unicorn"), (std::vector<std::string>{"Cow", "Pig", "Sheep", "Horse"}));
  EXPECT_EQ(chosen("cow"), (std::vector<std::string>{"Cow", "Pig", "Sheep", "Horse"}))
      << "ids compare case-sensitively";
}

TEST_F(Levels, FourAnimalsGiveTheOtherThreeInVaryingOrder) {
  const auto location = Location({"A", "B", "C", "D"});
  std::set<std::vector<std::string>> orders;
  for (int run = 0; run < 40; ++run) {
    const auto levels = DragAnimalTaskQueueLoader::BuildLevels(location, "");
    auto others = Ids(levels[0].OtherAnimals);
    // Stored as drawn, before the sort below removes the order this test is about.
    orders.insert(others);
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::string>{"B", "C", "D"}));
  }
  EXPECT_GT(orders.size(), 1u) << "two visits may give different orders";
}

// Levels are built without copying the animal list per level: a list of 100,000 entries (past
// what a location file may hold, so built here) takes a moment, where a copy per level would
// take minutes.
TEST_F(Levels, BuildingIsLinearInTheAnimals) {
  std::vector<std::string> ids;
  // Only four ids, each shared by 25,000 separate entries.
  for (int i = 0; i < 100000; ++i) ids.push_back(std::string(1, static_cast<char>('A' + i % 4)));
  const auto location = Location(ids);
  const auto levels = DragAnimalTaskQueueLoader::BuildLevels(location, "");
  ASSERT_EQ(levels.size(), ids.size());
  // ASSERT stops at the first bad level, where EXPECT could print up to 100,000 failures.
  for (const auto& level : levels) ASSERT_EQ(level.OtherAnimals.size(), 3u);
}

}  // namespace
