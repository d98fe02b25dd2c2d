// The assembly modes' level list: from the picked animal to the end, animals without parts left
// out with a warning.
#include "tests/common/engine_fixture.h"

#include "game/content/world_map_config.h"
#include "game/modes/mode1/drag_animal_part_task_queue_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::AnimalConfig;

/// A location of these animals; an id ending in '-' has no parts, "" is an empty entry.
game::WorldMapConfig Location(const std::vector<std::string>& ids) {
  game::WorldMapConfigDef def;
  def.mapId = "Map_Test";
  for (const auto& id : ids) {
    if (id.empty()) {
      def.animals.push_back(nullptr);
      continue;
    }
    auto a = std::make_shared<AnimalConfig>(id);
    if (id.back() != '-') a->SetPartConfigs({game::AnimalPartConfig(nullptr, {1.f, 1.f})});
    def.animals.push_back(a);
  }
  return game::WorldMapConfig(def);
}

std::vector<std::string> Ids(const std::vector<game::DragAnimalPartTaskData>& levels) {
  std::vector<std::string> out;
  for (const auto& l : levels) out.push_back(l.AnimalConfig->AnimalId());
  return out;
}

class PartLevels : public testing_support::EngineTest {};

TEST_F(PartLevels, RunFromThePickedAnimalToTheEnd) {
  struct Case {
    std::vector<std::string> animals;
    std::string start;
    std::vector<std::string> expected;
  };
  for (const Case& c :
       {Case{{"A", "B", "C", "D", "E"}, "C", {"C", "D", "E"}}, Case{{"A", "B", "C"}, "C", {"C"}},
        Case{{"A", "B", "C"}, "Stale", {"A", "B", "C"}}, Case{{"A", "", "B", "C"}, "B", {"B", "C"}},
        Case{{}, "A", {}}}) {
    EXPECT_EQ(Ids(game::BuildPartLevels(Location(c.animals), c.start)), c.expected) << c.start;
  }
}

TEST_F(PartLevels, AnAnimalWithoutPartsIsLeftOutWithOneWarningNamingIt) {
  EXPECT_EQ(Ids(game::BuildPartLevels(Location({"A", "Bare-", "C"}), "")),
            (std::vector<std::string>{"A", "C"}));
  const auto warnings = log_.Lines(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Bare-"), std::string::npos) << warnings[0];
}

}  // namespace
