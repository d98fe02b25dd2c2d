#include "game/scenes/board_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/store/resource_store.h"
#include "engine/ui/focusable.h"

#include "game/app/sound_toggle_button.h"
#include "game/characters/animal_sound_and_animation_player.h"
#include "game/characters/board_backgrounds.h"
#include "game/characters/celebration.h"
#include "game/content/world_map_config.h"
#include "game/dragdrop/focus_groups.h"
#include "game/dragdrop/tap_placement.h"
#include "game/modes/board/idle_hint.h"
#include "game/scenes/characters_layout.h"
#include "game/scenes/layout.h"
#include "game/scenes/menu_layout.h"
#include "game/scenes/scenes.h"
#include "game/scenes/spin.h"
#include "game/scenes/ui_sounds.h"
#include "game/worldmap/world_map_background_loader.h"
#include "game/worldmap/world_map_controller.h"

namespace game::scenes {

using engine::Vec2;

namespace {
constexpr Vec2 kDropBoardStart{560.f, 1560.f};
// The boards stand low enough (bottom edge at y 180, above the wrist rest) to leave the top left
// corner to the sound switch.
constexpr Vec2 kDropBoardPlay{560.f, 530.f};
constexpr Vec2 kDragBoardStart{2620.f, 590.f};
constexpr Vec2 kDragBoardPlay{1270.f, 530.f};
/// Above the game and its menu, under the curtain.
constexpr int kCelebrationSortOrder = 60;

/// The end of a location: a backdrop that takes every touch (a touch ends it), the row of
/// animals in the middle and the confetti over the whole screen; hidden until it plays.
void MakeCelebration(engine::Scene& scene) {
  engine::SceneObject& canvas = MakeCanvas(scene, "CelebrationCanvas", kCelebrationSortOrder);
  engine::SceneObject& view = MakeStretched(canvas, "Celebration");
  view.Add<engine::Image>().SetColor({0.1f, 0.05f, 0.2f, 0.35f});
  engine::SceneObject& area = MakeRect(view, "Area", kReference * 0.5f, kReference);
  area.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  area.GetTransform().SetAnchoredPosition({0.f, 0.f});
  engine::SceneObject& animals = MakeRect(area, "Animals", {960.f, 560.f}, {0.f, 0.f});
  engine::SceneObject& confetti = MakeStretched(view, "Confetti");
  auto& audio = canvas.Add<engine::AudioSource>();
  view.SetActiveFlag(false);
  canvas.Add<Celebration>(Celebration::Def{
      &view, &animals, &confetti, &audio, engine::Resources().LoadClip("Sounds/UI/fanfare.ogg"),
      engine::Resources().LoadClip("Sounds/UI/fanfare_big.ogg")});
}

}  // namespace

engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name,
                           const std::string& sprite, Vec2 center, Vec2 size) {
  engine::Image& image = MakeImage(parent, name, sprite, center, size);
  image.SetKeepAspect(true);
  auto& button = image.Object().Add<engine::Button>();
  image.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  image.Object().Add<ClickSound>().clip = engine::Resources().LoadClip("Sounds/UI/click.ogg");
  return button;
}

void PrepareBoardScene() {
  // The location's background is the largest picture of a board's first frame.
  const auto location = WorldMapConfig::Load(WorldMapController::SelectedWorldMap());
  if (location && location->GameplayBackground())
    engine::Texture::DecodeAhead({location->GameplayBackground()->texture});
}

BoardScene MakeBoards(engine::Scene& scene) {
  BoardScene b;
  engine::SceneObject& canvas = MakeCanvas(scene, "Canvas");

  // The location's own background, covering any screen shape.
  engine::SceneObject& background = MakeCover(canvas, "Background");
  auto& backgroundImage = background.Add<engine::Image>();
  backgroundImage.SetHitTestable(false);
  background.Add<WorldMapBackgroundLoader>(
      WorldMapBackgroundLoader::Def{{engine::Ref<engine::Image>(&backgroundImage)}});

  b.area = &MakeRect(canvas, "PlayArea", kReference * 0.5f, kReference);
  b.area->GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  b.area->GetTransform().SetAnchoredPosition({0.f, 0.f});

  // Boards, sliding in from the top and from the right.
  b.boards = &MakeStretched(*b.area, "BoardBackgrounds");
  MakeRect(*b.boards, "DropBoardStart", kDropBoardStart, {});
  MakeRect(*b.boards, "DropBoardPlay", kDropBoardPlay, {});
  MakeRect(*b.boards, "DragBoardStart", kDragBoardStart, {});
  MakeRect(*b.boards, "DragBoardPlay", kDragBoardPlay, {});
  b.dropBoard =
      &MakeImage(*b.boards, "DropBoard", "UI/board_drop.png", kDropBoardStart, kDropBoardSize);
  b.dropBoard->SetHitTestable(false);
  b.dragBoard =
      &MakeImage(*b.boards, "DragBoard", "UI/board_drag.png", kDragBoardStart, kDragBoardSize);
  b.dragBoard->SetHitTestable(false);

  b.light = &MakeImage(b.dropBoard->Object(), "LightEffect", "UI/light_effect.png", kAnimalPlace,
                       {760, 760});
  b.light->SetHitTestable(false);
  b.light->Object().Add<Spin>().degreesPerSecond = 18.f;
  b.light->Object().SetActiveFlag(false);
  return b;
}

void FinishBoardScene(engine::Scene& scene, BoardScene& b, const std::string& catIntro) {
  engine::SceneObject& playerObject =
      MakeRect(b.dropBoard->Object(), "AnimalPlayer", kAnimalPlace, {});
  auto& playerAudio = playerObject.Add<engine::AudioSource>();
  playerAudio.SetKind(engine::SoundKind::Voice);  // the animal's call follows the dog's words
  engine::Image& animalFull = MakeImage(playerObject, "AnimalFull", "", {0.f, 0.f}, {570.f, 430.f});
  auto& animalButton = animalFull.Object().Add<engine::Button>();  // tap the animal to replay it
  animalFull.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  engine::Button& replaySound = MakeButton(
      playerObject, "ReplaySound", "UI/button_replay_sound.png", {-300.f, -250.f}, {190.f, 190.f});
  engine::Button& replayAnimation =
      MakeButton(playerObject, "ReplayAnimation", "UI/button_replay_animation.png", {300.f, -250.f},
                 {190.f, 190.f});
  engine::Image& tapHint =
      MakeImage(playerObject, "TapHint", "UI/tap_hint.png", {170.f, -190.f}, {150.f, 150.f});
  tapHint.SetHitTestable(false);
  auto& player = playerObject.Add<AnimalSoundAndAnimationPlayer>(AnimalSoundAndAnimationPlayer::Def{
      &animalFull, &replaySound, &replayAnimation, &playerAudio, &tapHint.Object(), &animalButton});
  playerObject.SetActiveFlag(false);  // showing it starts the finished animal's presentation

  engine::SceneObject& boards = *b.boards;
  // Every piece can also be played by taps and keys.
  b.boards->Add<TapPlacement>();
  b.boards->Add<BoardBackgrounds>(BoardBackgrounds::Def{
      &b.dropBoard->Object(), boards.Find("DropBoardStart"), boards.Find("DropBoardPlay"),
      &b.dragBoard->Object(), boards.Find("DragBoardStart"), boards.Find("DragBoardPlay")});

  engine::Button& next =
      MakeButton(*b.area, "NextButton", "UI/button_next.png", {1730.f, 560.f}, {220.f, 220.f});
  next.Object().SetActiveFlag(false);

  CatAnimationController& cat = MakeCat(*b.area, catIntro);
  DogAnimationController& dog = MakeDog(*b.area);

  // The sound switch in the top left corner, above the drop board (which ends at y 880), so it
  // covers no part of it on any screen; as big as every other button a child presses.
  engine::Image& soundImage =
      MakeImage(*b.area, "SoundToggle", "UI/button_sound_on.png", {95.f, 985.f}, {190.f, 190.f});
  soundImage.Object().Add<engine::Button>();
  soundImage.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  soundImage.Object().Add<ClickSound>().clip = engine::Resources().LoadClip("Sounds/UI/click.ogg");
  soundImage.Object().Add<SoundToggleButton>().Configure(
      &soundImage, engine::Resources().LoadSprite("UI/button_sound_on.png"),
      engine::Resources().LoadSprite("UI/button_sound_off.png"));

  // The hand that shows a stuck child the move, above the boards and the characters; it takes no
  // touch. Its pivot is the fingertip of the pointing hand.
  engine::SceneObject& hintObject = MakeRect(*b.area, "IdleHint", {0.f, 0.f}, {0.f, 0.f});
  engine::Image& hand =
      MakeImage(hintObject, "Hand", "UI/hint_hand.png", {0.f, 0.f}, {190.f, 190.f});
  hand.GetTransform().SetPivot({0.39f, 0.95f});
  hand.SetHitTestable(false);
  auto& idleHint = hintObject.Add<IdleHint>();
  idleHint.SetHand(&hand);
  hintObject.SetActiveFlag(false);

  MakeInGameMenu(scene);
  MakeCelebration(scene);
  MakeFrontCanvas(scene);

  b.characters.dogAnimationController = &dog;
  b.characters.catAnimationController = &cat;
  b.characters.nextButton = &next;
  b.characters.lightEffect = &b.light->Object();
  b.characters.animationSoundAndAnimationPlayer = &player;
  b.characters.animalFullImage = &animalFull;
  b.characters.idleHint = &idleHint;
}

}  // namespace game::scenes
