// A board of an assembly mode as its scene lays it out, with the shipped content, driven by real
// pointer records; the places and pieces found by their paths.
#pragma once

#include "tests/common/engine_fixture.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"

#include "game/dragdrop/drag_drop_item.h"
#include "game/dragdrop/drag_drop_item_match.h"
#include "game/modes/parts/part_target.h"
#include "game/worldmap/world_map_controller.h"

#include <string>

namespace part_board {

using engine::SceneObject;
using engine::Vec2;

constexpr const char* kPieces = "Canvas/PlayArea/BoardBackgrounds/Pieces";
constexpr const char* kRoot = "Canvas/PlayArea/BoardBackgrounds/DropBoard/Animal";

template <class Controller>
class PartBoardTest : public testing_support::EngineTest {
 protected:
  PartBoardTest(const char* scene, void (*build)(engine::Scene&), const char* startAnimal) {
    engine_.Provide(std::make_shared<engine::PrefsStore>());
    engine_.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_ASSETS_DIR));
    game::WorldMapController::SetSelectedWorldMap("Map_Home");
    game::WorldMapController::SetSelectedStartAnimal(startAnimal);
    game::WorldMapController::SetDesiredGameScene(scene);
    engine::Prefs().SetInt(std::string(Controller::kClassName) + "-Map_Home", 1);  // no intro
    LoadScene(scene, build);
    board = engine_.Scenes().template FindComponent<Controller>();
  }

  SceneObject* Find(const std::string& path) { return CurrentScene().Find(path); }
  SceneObject* Child(const std::string& parent, int i) {
    SceneObject* p = Find(parent);
    return p && i < static_cast<int>(p->ChildCount()) ? p->Child(i) : nullptr;
  }
  SceneObject* Piece(int i) { return Child(kPieces, i); }
  SceneObject* Place(int i) { return Child(std::string(kRoot) + "/Places", i); }
  /// The picture place `i` shows, and the part it is the place of.
  engine::Image& PlacePicture(int i) {
    return *Place(i)->Find("Picture")->template Get<engine::Image>();
  }
  const game::AnimalPartConfig& PlacePart(int i) {
    return *Place(i)->template Get<game::PartTarget>()->AnimalPartData().Value();
  }
  /// Place `i` shows the content's place picture, in its own colours, as a waiting place does.
  bool Waits(int i) {
    const engine::Image& p = PlacePicture(i);
    return PlacePart(i).PlaceSprite() && p.GetSprite() == PlacePart(i).PlaceSprite() &&
           p.GetMaterial() == engine::Material::Default && p.GetColor() == engine::Color::White();
  }
  int ActivePieces() {
    int n = 0;
    for (int i = 0; Piece(i); ++i) n += Piece(i)->ActiveFlag() ? 1 : 0;
    return n;
  }
  /// Runs frames until `done` holds (at most `seconds`); returns the seconds it took.
  template <class F>
  double Until(F done, double seconds) {
    double waited = 0;
    while (!done() && waited < seconds) {
      Step();
      waited += kStep;
    }
    return waited;
  }
  double UntilOnBoard() {
    return Until([&] { return Piece(0) && Piece(0)->ActiveFlag(); }, 20);
  }
  /// Presses on `from`, moves to `to` over 20 frames and releases, as a finger would.
  void Drag(SceneObject& from, Vec2 to) { DragTouch(from.GetTransform().Position(), to); }
  void DropOnItsPlace(int i) { Drag(*Piece(i), Place(i)->GetTransform().Position()); }
  std::string Track(const char* view, int track) {
    SceneObject* o = Find(view);
    auto* v = o ? o->Get<engine::SkeletonView>() : nullptr;
    return v && v->Tracks() ? v->Tracks()->Current(track).AnimationName() : "";
  }
  std::string CatTrack() { return Track("Canvas/PlayArea/Cat/View", 2); }
  std::string DogTrack() { return Track("Canvas/PlayArea/Dog/PlayView", 2); }

  /// Completes the level, every piece on its place in part order, then checks that no piece is
  /// left on the board and that a drop reported late (as a second finger's could be) reaches
  /// nothing: the dog does not react.
  void ExpectCompletionTakesEveryPieceOffTheBoard() {
    UntilOnBoard();
    for (int i = 0; Place(i); ++i) DropOnItsPlace(i);
    ASSERT_TRUE(board->LevelCompleted().Value());
    StepSeconds(3);  // the dog's clap is over
    const std::string dog = DogTrack();
    int pieces = 0;
    for (int i = 0; Piece(i); ++i, ++pieces) {
      auto* item = Piece(i)->template Get<game::DragDropItem>();
      ASSERT_NE(item, nullptr);
      EXPECT_FALSE(item->IsOnDragBoard().Value()) << "piece " << i;
      Piece(i)->template Get<game::DragDropItemMatch>()->HandleDropNotMatch();
      Step();
      EXPECT_EQ(DogTrack(), dog) << "a late drop of piece " << i << " made the dog react";
    }
    EXPECT_GT(pieces, 0);
  }

  Controller* board = nullptr;
};

}  // namespace part_board
