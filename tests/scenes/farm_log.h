// What a whole farm played through its task queue writes to the log, for the play tests of
// every mode.
#pragma once

#include "tests/common/game_runner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

/// The farm's animals in the order its levels are played.
inline const std::vector<std::string>& FarmAnimals() {
  static const std::vector<std::string> animals = {"Cow",     "Pig",  "Sheep", "Horse",
                                                   "Rooster", "Duck", "Goat",  "Rabbit"};
  return animals;
}

/// The queue's and `task`'s lines of a farm played level by level to its end.
inline std::vector<std::string> ExpectedFarmLog(const std::string& task) {
  std::vector<std::string> expected = {"Load world map asset from path WorldMap/Map_Home",
                                       "TaskQueueGameController Load",
                                       "TaskQueueGameController Logic"};
  for (std::size_t i = 0; i < FarmAnimals().size(); ++i)
    expected.insert(expected.end(), {task + " OnStart", task + " Logic", task + " OnCompleted"});
  expected.push_back("TaskQueueGameController Completed");
  return expected;
}

/// The lines of the log file at `log` that ExpectedFarmLog speaks of, in order.
inline std::vector<std::string> FarmLog(const std::filesystem::path& log, const std::string& task) {
  std::vector<std::string> seen;
  for (const std::string& t : LogTexts(log)) {
    if (t.rfind("TaskQueueGameController", 0) == 0 || t.rfind(task + " ", 0) == 0 ||
        t.rfind("Load world map asset", 0) == 0) {
      seen.push_back(t);
    }
  }
  return seen;
}

}  // namespace testing_support
