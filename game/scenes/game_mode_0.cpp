// "Game_Mode_0", find the animal: the silhouette on the drop board at the left, four cards on the
// drag board at the right, the dog at the lower right, the cat's talking place at the lower left.
#include "engine/audio/audio_source.h"
#include "engine/store/resource_store.h"
#include "engine/ui/drag_handle.h"
#include "engine/ui/focusable.h"

#include "game/dragdrop/drag_drop_interactable_control.h"
#include "game/dragdrop/drag_drop_item_match_by_shape.h"
#include "game/dragdrop/drag_drop_item_movement.h"
#include "game/dragdrop/drag_drop_item_scale.h"
#include "game/dragdrop/drop_place.h"
#include "game/dragdrop/focus_groups.h"
#include "game/dragdrop/tap_to_place.h"
#include "game/modes/mode0/animal_card_tap.h"
#include "game/modes/mode0/drag_animal_task_controller.h"
#include "game/modes/mode0/drag_animal_task_queue_loader.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/card_slots.h"
#include "game/scenes/layout.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_sounds.h"

namespace game::scenes {
namespace {

using engine::Vec2;

/// A card's frame, and the area inside it that the animal's picture is fitted into.
constexpr Vec2 kCardFrameSize{270.f, 270.f};
constexpr Vec2 kCardSize{224.f, 224.f};

engine::Template<AnimalDragTarget> TargetTemplate() {
  return {"AnimalTarget", [](engine::SceneObject& root) {
            auto& target = root.Add<AnimalDragTarget>();
            auto& picture = root.CreateChild("Picture").Add<engine::Image>();
            picture.SetHitTestable(false);
            // A tap on the silhouette sends a lifted card there; keys reach it as a place.
            root.Add<DropPlace>().area = &picture.Object();
            picture.Object().Add<engine::Focusable>().group = kPlaceFocusGroup;
            picture.SetKeepAspect(true);
            target.SetMainImage(&picture);
            target.SetFillColorMaterial(engine::Material::Silhouette);
            root.SetActiveFlag(false);
          }};
}

engine::Template<AnimalDragDropItem> CardTemplate() {
  return {"AnimalCard", [](engine::SceneObject& root) {
            root.GetTransform().SetSizeDelta(kCardSize);
            // The frame is what a finger lands on; presses pass up to the card.
            auto& frame = root.CreateChild("Frame").Add<engine::Image>();
            frame.GetTransform().SetSizeDelta(kCardFrameSize);
            frame.SetSprite(engine::Resources().LoadSprite("UI/card.png"));
            auto& piece = root.Add<AnimalDragDropItem>();
            root.Add<engine::DragHandle>();
            // Over the silhouette or within a finger's width of it (DragDropItemMatchByShape).
            root.Add<DragDropItemMatchByShape>();
            root.Add<DragDropItemMovement>();
            auto& scale = root.Add<DragDropItemScale>();
            root.Add<DragDropInteractableControl>();
            root.Add<PickSound>().clip = engine::Resources().LoadClip("Sounds/UI/pick.ogg");
            // A tap says the animal's name at once, over any other words.
            auto& voice = root.Add<engine::AudioSource>();
            voice.SetKind(engine::SoundKind::Voice);
            voice.SetLineStart(engine::LineStart::Now);
            root.Add<AnimalCardTap>().SetVoice(&voice);
            root.Add<TapToPlace>();
            root.Add<engine::Focusable>().group = kPieceFocusGroup;
            engine::SceneObject& pictureObject = root.CreateChild("Picture");
            auto& picture = pictureObject.Add<engine::Image>();
            picture.SetHitTestable(false);
            picture.SetKeepAspect(true);
            piece.SetMainImage(&picture);
            scale.SetTargetRectTransform(&pictureObject);
            scale.SetMultipleDragScale(1.f);
            root.SetActiveFlag(false);
          }};
}

}  // namespace

void BuildGameMode0(engine::Scene& scene) {
  AddSceneServices(scene, "Music/play.ogg");
  BoardScene b = MakeBoards(scene);

  engine::Image& animalBackground =
      MakeImage(b.dropBoard->Object(), "AnimalBackground", "", kAnimalPlace, {570.f, 430.f});
  animalBackground.SetHitTestable(false);
  animalBackground.SetEnabled(false);  // only holds the fitted size while the level runs
  engine::SceneObject& targets = MakeRect(b.dropBoard->Object(), "Targets", kAnimalPlace, {});

  engine::SceneObject& cards =
      MakeRect(b.dragBoard->Object(), "Cards", kDragBoardSize * 0.5f, kDragBoardSize);
  // Slot centres from the middle of the board (the cards are anchored there).
  cards.Add<CardSlots>().slots = {
      {-140.f, 150.f}, {140.f, 150.f}, {-140.f, -150.f}, {140.f, -150.f}};

  FinishBoardScene(scene, b, "Voices/en/Cat/intro_mode0.ogg");

  engine::SceneObject& board = scene.CreateObject("DragAnimalTaskController");
  DragAnimalTaskController::Def def;
  static_cast<BoardController::Characters&>(def) = b.characters;
  def.animalBackgroundImage = &animalBackground;
  def.dragTargetContainer = &targets;
  def.dragItemContainer = &cards;
  def.animalDragTargetTemplate = TargetTemplate();
  def.animalDragDropItemTemplate = CardTemplate();
  board.Add<DragAnimalTaskController>().Configure(def);

  MakeGameController<DragAnimalTaskQueueLoader>(scene);
}

}  // namespace game::scenes
