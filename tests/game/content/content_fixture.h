// An engine whose resource store reads the hand-made test content and whose settings store lives
// in memory. Its engine is new in every test, so the game's run state (the selection records,
// the instance records) starts afresh.
#pragma once

#include "tests/common/engine_fixture.h"

#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"

#include <memory>

namespace testing_support {

class ContentTest : public EngineTest {
 protected:
  ContentTest() {
    engine_.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_TEST_DATA_DIR));
    engine_.Provide(std::make_shared<engine::PrefsStore>());
  }
  /// Replaces the resource store by one rooted at `root`.
  engine::ResourceStore& UseContentRoot(const std::filesystem::path& root) {
    return engine_.Provide(std::make_shared<engine::ResourceStore>(root));
  }
};

}  // namespace testing_support
