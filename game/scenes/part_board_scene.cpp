#include "game/scenes/part_board_scene.h"

#include "game/scenes/layout.h"

#include <cmath>

namespace game::scenes {

using engine::Vec2;

namespace {

/// The animal's box on the drop board (the fitting box of the controller).
constexpr Vec2 kAnimalBox{570.f, 430.f};
/// Slot centres on the drag board (board-local, from its lower-left corner): two columns of
/// three, far enough apart that no piece lies under another.
/// A slot's picture: a dashed well a little larger than the piece fitted into it.
constexpr Vec2 kSlotSize{226.f, 226.f};
constexpr Vec2 kSlots[] = {{160.f, 580.f}, {440.f, 580.f}, {160.f, 350.f},
                           {440.f, 350.f}, {160.f, 120.f}, {440.f, 120.f}};

}  // namespace

void AddShakeStates(engine::KeyframePlayer& player) {
  // Rocking from side to side, faster and wider as it goes, squashing a little on every swing;
  // at the end a small jump up before the pieces fly.
  engine::KeyframeState shake;
  shake.keys.push_back({0.f, {1.f, 1.f}, 0.f});
  float t = 0.f;
  int swing = 0;
  while (t < 2.6f) {
    const float grow = t / 2.6f;
    t += 0.28f - 0.1f * grow;
    const float side = (swing++ % 2 == 0) ? 1.f : -1.f;
    const float squash = 0.02f + 0.04f * grow;
    shake.keys.push_back({t, {1.f + squash, 1.f - squash}, side * (2.5f + 7.5f * grow)});
  }
  shake.keys.push_back({2.8f, {1.08f, 1.08f}, 0.f});
  shake.keys.push_back({3.0f, {1.f, 1.f}, 0.f});
  player.SetState(PartBoardController::kShakeState, std::move(shake));
  player.SetState(PartBoardController::kRestState, {});
}

PartBoardController::Def MakePartBoard(engine::Scene& scene, const std::string& catIntro) {
  BoardScene b = MakeBoards(scene);

  // The animal: everything below its root shakes.
  engine::SceneObject& root = MakeRect(b.dropBoard->Object(), "Animal", kAnimalPlace, kAnimalBox);
  AddShakeStates(root.Add<engine::KeyframePlayer>());
  engine::Image& animalBackground =
      MakeImage(root, "AnimalBackground", "", kAnimalBox * 0.5f, kAnimalBox);
  animalBackground.SetHitTestable(false);
  animalBackground.SetMaterial(engine::Material::Silhouette);
  animalBackground.SetColor({1.f, 1.f, 1.f, 0.22f});
  animalBackground.SetEnabled(false);
  engine::SceneObject& places = MakeRect(root, "Places", kAnimalBox * 0.5f, {});
  engine::SceneObject& overlay = MakeRect(root, "Overlay", kAnimalBox * 0.5f, {});

  PartBoardController::Def def;
  for (std::size_t i = 0; i < std::size(kSlots); ++i) {
    engine::Image& slot = MakeImage(b.dragBoard->Object(), "Slot_" + std::to_string(i),
                                    "UI/slot.png", kSlots[i], kSlotSize);
    slot.SetHitTestable(false);
    def.anchorSlots.push_back(&slot.Object());
  }
  // Drawn in this order: the drag board, the drop board (so that pieces flying off the animal
  // pass over the drag board), then the pieces on the drag board, over both boards.
  b.dragBoard->Object().SetChildIndex(b.dropBoard->Object().ChildIndex());
  engine::SceneObject& pieces = MakeStretched(*b.boards, "Pieces");

  FinishBoardScene(scene, b, catIntro);
  static_cast<BoardController::Characters&>(def) = b.characters;
  def.animalBackgroundImage = &animalBackground;
  def.dragTargetContainerRoot = &root;
  def.dragTargetContainerBackground = &places;
  def.dragTargetContainerOverlay = &overlay;
  def.dragItemContainer = &pieces;
  return def;
}

}  // namespace game::scenes
