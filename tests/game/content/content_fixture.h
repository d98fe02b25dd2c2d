// An engine whose resource store reads the hand-made test content and whose settings store lives
// in memory; the selection records are put back to "not set" after each test.
#pragma once

#include "tests/common/engine_fixture.h"

#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"

#include "game/worldmap/world_map_controller.h"

#include <memory>

namespace testing_support {

class ContentTest : public EngineTest {
 protected:
  ContentTest() {
    engine_.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_TEST_DATA_DIR));
    engine_.Provide(std::make_shared<engine::PrefsStore>());
  }
  ~ContentTest() override {
    using game::WorldMapController;
    WorldMapController::SetSelectedStartAnimal({});
    WorldMapController::SetOldWorldMapForShowChangeMapAnimation({});
    WorldMapController::SetDesiredGameScene({});
    WorldMapController::SetSelectedWorldMap({});
  }
  /// Replaces the resource store by one rooted at `root`.
  engine::ResourceStore& UseContentRoot(const std::filesystem::path& root) {
    return engine_.Provide(std::make_shared<engine::ResourceStore>(root));
  }
};

}  // namespace testing_support
