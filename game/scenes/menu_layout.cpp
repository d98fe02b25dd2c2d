#include "game/scenes/menu_layout.h"

#include "engine/store/resource_store.h"
#include "engine/ui/focusable.h"
#include "engine/ui/image.h"

#include "game/app/loading_canvas.h"
#include "game/dragdrop/focus_groups.h"
#include "game/scenes/layout.h"
#include "game/scenes/ui_sounds.h"

namespace game::scenes {
namespace {

/// Above the game (0), the in-game menu and the flash (100).
constexpr int kCurtainSortOrder = 1000;
constexpr int kMenuSortOrder = 50;
/// A touch target a small finger finds: every menu button is at least this big (reference px).
constexpr engine::Vec2 kMenuButtonSize{220.f, 220.f};

/// A full-screen panel of `color` that takes the touches under it.
engine::Image& MakeBackdrop(engine::SceneObject& parent, const std::string& name,
                            engine::Color color) {
  engine::SceneObject& o = MakeStretched(parent, name);
  auto& image = o.Add<engine::Image>();
  image.SetColor(color);
  return image;
}

}  // namespace

void MakeLoadingCanvas(engine::Scene& scene) {
  engine::SceneObject& canvas = MakeCanvas(scene, "LoadingCanvas", kCurtainSortOrder);
  engine::SceneObject& view = MakeStretched(canvas, "View");
  // Invisible, but no touch reaches the scene behind the curtain.
  MakeBackdrop(view, "TouchBlocker", {0.f, 0.f, 0.f, 0.f});
  // The curtain is drawn at the reference size and scaled up to cover any screen shape.
  engine::SceneObject& stage = MakeCover(view, "Stage");
  auto& figures = stage.Add<engine::SkeletonView>();
  figures.LoadSkeleton("Characters/Curtain/skeleton.json");
  figures.SetHitTestable(false);
  // A soft rush of cloth as the drapes close.
  view.Add<ShowSound>().clip = engine::Resources().LoadClip("Sounds/UI/curtain.ogg");
  view.SetActiveFlag(false);
  canvas.Add<LoadingCanvas>(LoadingCanvas::Def{&view, {&figures}, figures.FindAnimation("Open")});
}

SettingCanvasController& MakeInGameMenu(engine::Scene& scene) {
  engine::SceneObject& canvas = MakeCanvas(scene, "SettingCanvas", kMenuSortOrder);
  // The panel first, so the settings button is drawn above its backdrop: a second tap on it
  // closes the panel, as does a tap on the backdrop around the box.
  engine::SceneObject& panel = MakeStretched(canvas, "SettingPanel");
  engine::Image& dim = MakeBackdrop(panel, "Dim", {0.f, 0.f, 0.f, 0.45f});
  auto& outsideBox = dim.Object().Add<engine::Button>();
  engine::SceneObject& box = MakeRect(panel, "Box", {0.f, 0.f}, {900.f, 700.f});
  box.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  box.GetTransform().SetAnchoredPosition({0.f, 0.f});
  box.Add<engine::Image>().SetSprite(engine::Resources().LoadSprite("UI/panel_settings.png"));
  // Continue in the middle, where the eye lands first; home to the left, the map to the right.
  engine::Button& home =
      MakePictureButton(box, "HomeButton", "UI/button_home.png", {190.f, 330.f}, kMenuButtonSize);
  engine::Button& resume = MakePictureButton(box, "ContinueButton", "UI/button_continue.png",
                                             {450.f, 330.f}, {260.f, 260.f});
  engine::Button& level =
      MakePictureButton(box, "LevelButton", "UI/button_level.png", {710.f, 330.f}, kMenuButtonSize);
  panel.SetActiveFlag(false);

  engine::SceneObject& area = MakeRect(canvas, "Area", kReference * 0.5f, kReference);
  area.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  area.GetTransform().SetAnchoredPosition({0.f, 0.f});
  engine::Button& settings = MakePictureButton(area, "SettingButton", "UI/button_settings.png",
                                               {1790.f, 950.f}, kMenuButtonSize);

  return canvas.Add<SettingCanvasController>(
      SettingCanvasController::Def{&settings, &panel, &resume, &home, &level, &outsideBox});
}

engine::Button& MakePictureButton(engine::SceneObject& parent, const std::string& name,
                                  const std::string& sprite, engine::Vec2 center,
                                  engine::Vec2 size) {
  engine::Image& image = MakeImage(parent, name, sprite, center, size);
  image.SetKeepAspect(true);
  auto& button = image.Object().Add<engine::Button>();
  image.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  image.Object().Add<ClickSound>().clip = engine::Resources().LoadClip("Sounds/UI/click.ogg");
  return button;
}

engine::SkeletonView& MakeStandingFigure(engine::SceneObject& parent, const std::string& name,
                                         const std::string& skeleton, engine::Vec2 feet) {
  engine::SceneObject& o = MakeRect(parent, name, feet, {0.f, 0.f});
  o.GetTransform().SetPivot({0.5f, 0.f});
  auto& view = o.Add<engine::SkeletonView>();
  view.LoadSkeleton(skeleton);
  view.SizeToPicture();
  view.SetHitTestable(false);
  return view;
}

}  // namespace game::scenes
