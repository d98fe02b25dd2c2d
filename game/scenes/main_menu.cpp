// "Main_Menu": the animated title, the three mode buttons as pictures of what each mode does,
// the dog and the cat idling at the sides, the sound switch and the menu music.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/store/resource_store.h"
#include "engine/ui/focusable.h"

#include "game/app/page_dots.h"
#include "game/app/sound_toggle_button.h"
#include "game/characters/character_random_animation_play.h"
#include "game/characters/title_animation_play.h"
#include "game/content/spoken_language.h"
#include "game/dragdrop/focus_groups.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/mode_star.h"
#include "game/menus/sticker_album.h"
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
/// Above the menu, under the grown-ups' corner and the curtain.
constexpr int kAlbumSortOrder = 40;

/// The star a finished mode's button wears, at its top right.
void AddModeStar(engine::Button& button, const char* gameMode) {
  engine::Image& star =
      MakeImage(button.Object(), "Star", "UI/star.png", {300.f, 300.f}, {140.f, 140.f});
  star.SetHitTestable(false);
  star.Object().SetActiveFlag(false);
  button.Object().Add<ModeStar>().Configure(&star.Object(), gameMode);
}

/// The album's button on the menu and its panel on a canvas of its own: the backdrop (a tap on
/// it closes the album), the box with the page's landmark, its stickers and the page dots, the
/// arrows beside the box and home at its corner.
void MakeStickerAlbum(engine::Scene& scene, engine::SceneObject& menuArea) {
  engine::Button& open = MakePictureButton(menuArea, "AlbumButton", "UI/button_album.png",
                                           {1760.f, 660.f}, {230.f, 230.f});

  engine::SceneObject& canvas = MakeCanvas(scene, "AlbumCanvas", kAlbumSortOrder);
  engine::SceneObject& panel = MakeStretched(canvas, "Album");
  engine::SceneObject& dim = MakeStretched(panel, "Dim");
  dim.Add<engine::Image>().SetColor({0.f, 0.f, 0.f, 0.5f});
  engine::Button& outside = dim.Add<engine::Button>();
  engine::SceneObject& area = MakeRect(panel, "Area", kReference * 0.5f, kReference);
  area.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  area.GetTransform().SetAnchoredPosition({0.f, 0.f});
  engine::Image& box =
      MakeImage(area, "Box", "UI/panel_location.png", {960.f, 540.f}, {1500.f, 820.f});
  engine::Image& landmark = MakeImage(box.Object(), "Landmark", "", {750.f, 722.f}, {150.f, 150.f});
  landmark.SetKeepAspect(true);
  landmark.SetHitTestable(false);
  engine::SceneObject& stickers = MakeRect(box.Object(), "Stickers", {750.f, 370.f}, {0.f, 0.f});
  auto& dots = MakeRect(box.Object(), "Dots", {750.f, 68.f}, {0.f, 0.f}).Add<PageDots>();
  dots.SetDot(engine::Resources().LoadSprite("UI/dot.png"));
  engine::Button& previous = MakePictureButton(area, "PreviousButton", "UI/button_back.png",
                                               {160.f, 540.f}, {200.f, 200.f});
  engine::Button& next =
      MakePictureButton(area, "NextButton", "UI/button_next.png", {1760.f, 540.f}, {200.f, 200.f});
  engine::Button& close =
      MakePictureButton(area, "CloseButton", "UI/button_home.png", {1660.f, 900.f}, {200.f, 200.f});
  auto& voice = canvas.Add<engine::AudioSource>();
  voice.SetKind(engine::SoundKind::Voice);
  voice.SetLineStart(engine::LineStart::Now);
  panel.SetActiveFlag(false);
  auto& album = canvas.Add<StickerAlbum>(StickerAlbum::Def{&open, &panel, &close, &previous, &next,
                                                           &landmark, &stickers, &dots, &voice});
  engine::KeepIn(outside.OnClick().Subscribe([&album] { album.Close(); }), album);
}

// The world map opens at once from this menu: its pictures are decoded while the menu shows,
// from the menu's second frame on, so its first picture is not held back.
class PrepareWorldMapOnStart : public engine::Component {
 protected:
  void Start() override { PrepareWorldMap(); }
};

// The names in `animations` must exist in the given skeleton, because they are looked up on the
// figure built from it. The player is added to the figure's own object, after the list is filled,
// as the Def is moved into it.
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
                              SpokenClip("Voices/en/title.ogg")});

  // Find the animal, build the animal, colour the animal: the pictures say it, no words.
  engine::Button& mode0 = MakePictureButton(area, "Mode0Button", "UI/button_mode0.png",
                                            {540.f, kModeButtonsY}, kModeButtonSize);
  engine::Button& mode1 = MakePictureButton(area, "Mode1Button", "UI/button_mode1.png",
                                            {960.f, kModeButtonsY}, kModeButtonSize);
  engine::Button& mode2 = MakePictureButton(area, "Mode2Button", "UI/button_mode2.png",
                                            {1380.f, kModeButtonsY}, kModeButtonSize);

  AddModeStar(mode0, "Game_Mode_0");
  AddModeStar(mode1, "Game_Mode_1");
  AddModeStar(mode2, "Game_Mode_2");
  MakeStickerAlbum(scene, area);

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
  scene.CreateObject("PrepareWorldMap").Add<PrepareWorldMapOnStart>();
}

}  // namespace game::scenes
