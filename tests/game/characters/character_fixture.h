// A scene with a canvas, the test figures of tests/data/skeleton and helpers the character
// tests share.
#pragma once

#include "tests/common/engine_fixture.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/store/resource_store.h"
#include "engine/ui/canvas.h"

#include <string>

namespace game {

class CharacterTest : public testing_support::EngineTest {
 protected:
  CharacterTest() {
    engine_.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_TEST_DATA_DIR));
    canvas = &CurrentScene().CreateObject("Canvas");
    canvas->Add<engine::Canvas>();
  }

  engine::ResourceStore& Store() { return *engine_.Service<engine::ResourceStore>(); }
  engine::AudioClipPtr Clip(const std::string& name) {
    return Store().LoadClip("skeleton/" + name + ".wav");
  }
  /// A view of a test skeleton under `parent`.
  engine::SkeletonView& MakeView(engine::SceneObject& parent, const std::string& name,
                                 const std::string& skeleton) {
    auto& view = parent.CreateChild(name).Add<engine::SkeletonView>();
    view.LoadSkeleton("skeleton/" + skeleton + ".json");
    return view;
  }
  engine::SceneObject& Anchor(const std::string& name, engine::Vec2 world) {
    engine::SceneObject& a = canvas->CreateChild(name);
    a.GetTransform().SetPosition(world);
    return a;
  }
  int Voices() { return engine::AudioMixer::Of(engine_).ActiveVoices(); }
  static engine::Vec2 Pos(const engine::SceneObject& o) { return o.GetTransform().Position(); }
  /// The animation on `track` of `view`, or "" for an empty track.
  static std::string On(const engine::SkeletonView& view, int track) {
    return view.Tracks()->Current(track).AnimationName();
  }

  engine::SceneObject* canvas = nullptr;
};

/// Near-equality of positions, for tweened values.
inline ::testing::AssertionResult Near(engine::Vec2 a, engine::Vec2 b, float eps = 0.05f) {
  if (engine::Vec2::Distance(a, b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") is not near (" << b.x << ", " << b.y << ")";
}

}  // namespace game
