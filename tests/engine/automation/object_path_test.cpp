/*
 * Parses textual object paths and resolves them against a small scene, matching names or * level
 * by level, with [k] picking one match counted from 0. Find gives one object or null, and Count
 * the number of matches.
 */
#include "engine/automation/object_path.h"

#include "tests/common/engine_fixture.h"

#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

namespace {

class ObjectPathTest : public testing_support::EngineTest {
 protected:
  ObjectPathTest() {
    engine::SceneObject& canvas = CurrentScene().CreateObject("Canvas");
    // Equal names on purpose: four slots share one path, so only an index can tell them apart.
    for (const char* board : {"Board", "Board"}) {
      engine::SceneObject& b = canvas.CreateChild(board);
      b.CreateChild("Slot");
      b.CreateChild("Slot").SetActiveFlag(false);
    }
    engine::SceneObject& kept = CurrentScene().CreateObject("Curtain");
    kept.KeepAcrossSceneLoads();
  }

  engine::SceneObject* Find(const std::string& text) {
    std::string error;
    auto p = engine::ObjectPath::Parse(text, error);
    EXPECT_TRUE(p) << error;
    return p ? p->Find(engine_) : nullptr;
  }
  std::size_t Count(const std::string& text) {
    std::string error;
    return engine::ObjectPath::Parse(text, error)->Resolve(engine_).size();
  }
};

TEST_F(ObjectPathTest, WildcardsIndexesAndKeptObjects) {
  engine::SceneObject& canvas = *CurrentScene().Find("Canvas");
  EXPECT_EQ(Count("Canvas/Board/Slot"), 4u);
  EXPECT_EQ(Count("Canvas/*/*"), 4u);
  EXPECT_EQ(Find("Canvas/Board[1]/Slot[1]"), canvas.Child(1)->Child(1));
  // Matches are numbered across both boards: 0 and 1 are the first board's slots, 2 and 3 the
  // second's, so [3] is the second board's inactive slot.
  EXPECT_EQ(Find("Canvas/Board/Slot[3]"), canvas.Child(1)->Child(1)) << "k-th match at that level";
  EXPECT_EQ(Find("Canvas/*[0]/*[1]"), canvas.Child(0)->Child(1)) << "inactive objects count";
  EXPECT_EQ(Find("Canvas/Board[2]"), nullptr);
  EXPECT_EQ(Find("Canvas/Nothing"), nullptr);
  EXPECT_NE(Find("Curtain"), nullptr) << "objects kept across loads are found too";
}

}  // namespace
