// "Main_Menu": the animated title, the three mode buttons as pictures of what each mode does,
// the dog and the cat idling at the sides, the sound switch and the menu music.
#include "engine/store/resource_store.h"
#include "engine/ui/focusable.h"

#include "game/app/sound_toggle_button.h"
#include "game/characters/character_random_animation_play.h"
#include "game/characters/title_animation_play.h"
#include "game/dragdrop/focus_groups.h"
#include "game/menus/main_menu_controller.h"
#include "game/scenes/grown_ups_corner_layout.h"
#include "game/scenes/layout.h"
#include "game/scenes/menu_layout.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_sounds.h"

namespace game::scenes {
namespace {

using engine::Vec2;

constexpr Vec2 kModeButtonSize{360.f, 360.f};
constexpr float kModeButtonsY = 330.f;

void MakeIdler(engine::SceneObject& parent, const std::string& name, const std::string& skeleton,
               Vec2 feet, std::initializer_list<const char*> animations) {
  engine::SkeletonView& view = MakeStandingFigure(parent, name, skeleton, feet);
  CharacterRandomAnimationPlay::Def def{&view, {}};
  for (const char* a : animations) def.animations.push_back(view.FindAnimation(a));
  view.Object().Add<CharacterRandomAnimationPlay>(std::move(def));
}

}  // namespace

void BuildMainMenu(engine::Scene& scene) {
  AddSceneServices(scene, "Music/menu.ogg");

  engine::SceneObject& canvas = MakeCanvas(scene, "Canvas");
  engine::SceneObject& background = MakeCover(canvas, "Background");
  auto& backgroundImage = background.Add<engine::Image>();
  backgroundImage.SetSprite(engine::Resources().LoadSprite("Backgrounds/menu.png"));
  backgroundImage.SetHitTestable(false);

  engine::SceneObject& area = MakeRect(canvas, "Area", kReference * 0.5f, kReference);
  area.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  area.GetTransform().SetAnchoredPosition({0.f, 0.f});

  engine::SkeletonView& title =
      MakeStandingFigure(area, "Title", "Characters/Title/skeleton.json", {960.f, 820.f});
  title.Object().Add<TitleAnimationPlay>(
      TitleAnimationPlay::Def{&title, title.FindAnimation("Start"), title.FindAnimation("Loop"),
                              engine::Resources().LoadClip("Sounds/UI/title.ogg")});

  // Find the animal, build the animal, colour the animal: the pictures say it, no words.
  engine::Button& mode0 = MakePictureButton(area, "Mode0Button", "UI/button_mode0.png",
                                            {540.f, kModeButtonsY}, kModeButtonSize);
  engine::Button& mode1 = MakePictureButton(area, "Mode1Button", "UI/button_mode1.png",
                                            {960.f, kModeButtonsY}, kModeButtonSize);
  engine::Button& mode2 = MakePictureButton(area, "Mode2Button", "UI/button_mode2.png",
                                            {1380.f, kModeButtonsY}, kModeButtonSize);

  MakeIdler(area, "Dog", "Characters/Dog/skeleton.json", {170.f, 30.f}, {"Idle_1", "Idle_2"});
  MakeIdler(area, "Cat", "Characters/Cat/skeleton.json", {1760.f, 30.f}, {"Idle", "Cheer_1"});

  engine::Image& soundImage =
      MakeImage(area, "SoundToggle", "UI/button_sound_on.png", {130.f, 950.f}, {200.f, 200.f});
  soundImage.Object().Add<engine::Button>();
  soundImage.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  soundImage.Object().Add<ClickSound>().clip = engine::Resources().LoadClip("Sounds/UI/click.ogg");
  soundImage.Object().Add<SoundToggleButton>().Configure(
      &soundImage, engine::Resources().LoadSprite("UI/button_sound_on.png"),
      engine::Resources().LoadSprite("UI/button_sound_off.png"));

  MakeGrownUpsCorner(scene, area);

  scene.CreateObject("MainMenuController")
      .Add<MainMenuController>(MainMenuController::Def{&mode0, &mode1, &mode2});
}

}  // namespace game::scenes
