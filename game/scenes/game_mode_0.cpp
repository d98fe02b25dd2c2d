// "Game_Mode_0", find the animal: the silhouette on the drop board at the left, four cards on the
// drag board at the right, the dog at the lower right, the cat's talking place at the lower left.
#include "engine/audio/audio_source.h"
#include "engine/store/resource_store.h"
#include "engine/ui/button.h"
#include "engine/ui/drag_handle.h"

#include "game/app/sound_toggle_button.h"
#include "game/characters/animal_sound_and_animation_player.h"
#include "game/characters/board_backgrounds.h"
#include "game/dragdrop/drag_drop_interactable_control.h"
#include "game/dragdrop/drag_drop_item_match_by_shape.h"
#include "game/dragdrop/drag_drop_item_movement.h"
#include "game/dragdrop/drag_drop_item_scale.h"
#include "game/framework/task_queue_game_controller.h"
#include "game/modes/mode0/drag_animal_task_controller.h"
#include "game/modes/mode0/drag_animal_task_queue_loader.h"
#include "game/scenes/card_slots.h"
#include "game/scenes/characters_layout.h"
#include "game/scenes/layout.h"
#include "game/scenes/menu_layout.h"
#include "game/scenes/scenes.h"
#include "game/scenes/spin.h"
#include "game/scenes/ui_sounds.h"
#include "game/worldmap/load_next_map_level_on_game_completed.h"
#include "game/worldmap/world_map_background_loader.h"

namespace game::scenes {
namespace {

using engine::Vec2;

constexpr Vec2 kDropBoardPlay{560.f, 590.f};
constexpr Vec2 kDropBoardSize{820.f, 700.f};
constexpr Vec2 kDragBoardPlay{1270.f, 590.f};
constexpr Vec2 kDragBoardSize{600.f, 700.f};
/// Where the animal sits on the drop board (board-local, from its lower-left corner).
constexpr Vec2 kAnimalPlace{410.f, 390.f};
/// A card's frame, and the area inside it that the animal's picture is fitted into.
constexpr Vec2 kCardFrameSize{270.f, 270.f};
constexpr Vec2 kCardSize{224.f, 224.f};

engine::Template<AnimalDragTarget> TargetTemplate() {
  return {"AnimalTarget", [](engine::SceneObject& root) {
            auto& target = root.Add<AnimalDragTarget>();
            auto& picture = root.CreateChild("Picture").Add<engine::Image>();
            picture.SetHitTestable(false);
            picture.SetKeepAspect(true);
            target.SetMainImage(&picture);
            target.SetFillColorMaterial(engine::Material::Silhouette);
            root.SetActive(false);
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
            engine::SceneObject& pictureObject = root.CreateChild("Picture");
            auto& picture = pictureObject.Add<engine::Image>();
            picture.SetHitTestable(false);
            picture.SetKeepAspect(true);
            piece.SetMainImage(&picture);
            scale.SetTargetRectTransform(&pictureObject);
            scale.SetMultipleDragScale(1.f);
            root.SetActive(false);
          }};
}

engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name,
                           const std::string& sprite, Vec2 center, Vec2 size) {
  engine::Image& image = MakeImage(parent, name, sprite, center, size);
  image.SetKeepAspect(true);
  auto& button = image.Object().Add<engine::Button>();
  image.Object().Add<ClickSound>().clip = engine::Resources().LoadClip("Sounds/UI/click.ogg");
  return button;
}

}  // namespace

void BuildGameMode0(engine::Scene& scene) {
  AddSceneServices(scene, "Music/play.ogg");

  engine::SceneObject& canvas = MakeCanvas(scene, "Canvas");

  // The location's own background, covering any screen shape.
  engine::SceneObject& background = MakeRect(canvas, "Background", kReference * 0.5f, kReference);
  background.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  background.GetTransform().SetAnchoredPosition({0.f, 0.f});
  background.Add<CoverParent>();
  auto& backgroundImage = background.Add<engine::Image>();
  backgroundImage.SetHitTestable(false);
  background.Add<WorldMapBackgroundLoader>(
      WorldMapBackgroundLoader::Def{{engine::Ref<engine::Image>(&backgroundImage)}});

  // The play area: the 1920x1080 design, centred on the screen.
  engine::SceneObject& area = MakeRect(canvas, "PlayArea", kReference * 0.5f, kReference);
  area.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  area.GetTransform().SetAnchoredPosition({0.f, 0.f});

  // Boards, sliding in from the top and from the right.
  engine::SceneObject& boards = MakeStretched(area, "BoardBackgrounds");
  engine::SceneObject& dropStart = MakeRect(boards, "DropBoardStart", {560.f, 1560.f}, {});
  engine::SceneObject& dropPlay = MakeRect(boards, "DropBoardPlay", kDropBoardPlay, {});
  engine::SceneObject& dragStart = MakeRect(boards, "DragBoardStart", {2620.f, 590.f}, {});
  engine::SceneObject& dragPlay = MakeRect(boards, "DragBoardPlay", kDragBoardPlay, {});

  engine::Image& dropBoard = MakeImage(boards, "DropBoard", "UI/board_drop.png",
                                       dropStart.GetTransform().AnchoredPosition(), kDropBoardSize);
  dropBoard.SetHitTestable(false);
  engine::Image& light =
      MakeImage(dropBoard.Object(), "LightEffect", "UI/light_effect.png", kAnimalPlace, {760, 760});
  light.SetHitTestable(false);
  light.Object().Add<Spin>().degreesPerSecond = 18.f;
  engine::Image& animalBackground =
      MakeImage(dropBoard.Object(), "AnimalBackground", "", kAnimalPlace, {570.f, 430.f});
  animalBackground.SetHitTestable(false);
  animalBackground.SetEnabled(false);  // only holds the fitted size while the level runs
  light.Object().SetActive(false);
  engine::SceneObject& targets = MakeRect(dropBoard.Object(), "Targets", kAnimalPlace, {});

  engine::SceneObject& playerObject =
      MakeRect(dropBoard.Object(), "AnimalPlayer", kAnimalPlace, {});
  auto& playerAudio = playerObject.Add<engine::AudioSource>();
  playerAudio.SetKind(engine::SoundKind::Voice);  // the animal's call follows the dog's words
  engine::Image& animalFull = MakeImage(playerObject, "AnimalFull", "", {0.f, 0.f}, {570.f, 430.f});
  animalFull.SetHitTestable(false);
  engine::Button& replaySound = MakeButton(
      playerObject, "ReplaySound", "UI/button_replay_sound.png", {-300.f, -250.f}, {190.f, 190.f});
  engine::Button& replayAnimation =
      MakeButton(playerObject, "ReplayAnimation", "UI/button_replay_animation.png", {300.f, -250.f},
                 {190.f, 190.f});
  engine::Image& tapHint =
      MakeImage(playerObject, "TapHint", "UI/tap_hint.png", {400.f, -130.f}, {150.f, 150.f});
  tapHint.SetHitTestable(false);
  auto& player = playerObject.Add<AnimalSoundAndAnimationPlayer>(AnimalSoundAndAnimationPlayer::Def{
      &animalFull, &replaySound, &replayAnimation, &playerAudio, &tapHint.Object()});
  playerObject.SetActive(false);  // showing it starts the finished animal's presentation

  engine::Image& dragBoard = MakeImage(boards, "DragBoard", "UI/board_drag.png",
                                       dragStart.GetTransform().AnchoredPosition(), kDragBoardSize);
  dragBoard.SetHitTestable(false);
  engine::SceneObject& cards =
      MakeRect(dragBoard.Object(), "Cards", kDragBoardSize * 0.5f, kDragBoardSize);
  // Slot centres from the middle of the board (the cards are anchored there).
  cards.Add<CardSlots>().slots = {
      {-140.f, 150.f}, {140.f, 150.f}, {-140.f, -150.f}, {140.f, -150.f}};

  boards.Add<BoardBackgrounds>(BoardBackgrounds::Def{&dropBoard.Object(), &dropStart, &dropPlay,
                                                     &dragBoard.Object(), &dragStart, &dragPlay});

  engine::Button& next =
      MakeButton(area, "NextButton", "UI/button_next.png", {1730.f, 560.f}, {220.f, 220.f});
  next.Object().SetActive(false);

  CatAnimationController& cat = MakeCat(area, "Sounds/Cat/intro_mode0.ogg");
  DogAnimationController& dog = MakeDog(area);

  // The sound switch, top left, clear of the boards.
  engine::Image& soundImage =
      MakeImage(area, "SoundToggle", "UI/button_sound_on.png", {130.f, 950.f}, {190.f, 190.f});
  soundImage.Object().Add<engine::Button>();
  soundImage.Object().Add<ClickSound>().clip = engine::Resources().LoadClip("Sounds/UI/click.ogg");
  soundImage.Object().Add<SoundToggleButton>().Configure(
      &soundImage, engine::Resources().LoadSprite("UI/button_sound_on.png"),
      engine::Resources().LoadSprite("UI/button_sound_off.png"));

  MakeInGameMenu(scene);
  MakeFrontCanvas(scene);

  engine::SceneObject& board = scene.CreateObject("DragAnimalTaskController");
  DragAnimalTaskController::Def def;
  def.dragTargetContainer = &targets;
  def.dragItemContainer = &cards;
  def.animalDragTargetTemplate = TargetTemplate();
  def.animalDragDropItemTemplate = CardTemplate();
  def.dogAnimationController = &dog;
  def.catAnimationController = &cat;
  def.nextButton = &next;
  def.lightEffect = &light.Object();
  def.animationSoundAndAnimationPlayer = &player;
  def.animalBackgroundImage = &animalBackground;
  def.animalFullImage = &animalFull;
  board.Add<DragAnimalTaskController>().Configure(def);

  engine::SceneObject& controller = scene.CreateObject("GameController");
  controller.Add<TaskQueueGameController>();
  controller.Add<LoadNextMapLevelOnGameCompleted>();
  controller.CreateChild("TaskLoader").Add<DragAnimalTaskQueueLoader>();
}

}  // namespace game::scenes
