// "World_Map": the map picture fitted to the screen with the location buttons on it (their
// places come from WorldMap/Landmarks/layout.json), the player figure, the back button and the
// location panel with its pages of animals.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/store/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/focusable.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/snap_scroll_view.h"

#include "game/dragdrop/focus_groups.h"
#include "game/scenes/layout.h"
#include "game/scenes/menu_layout.h"
#include "game/scenes/row_layout.h"
#include "game/scenes/scenes.h"
#include "game/worldmap/location_on_map.h"
#include "game/worldmap/map_fitting.h"
#include "game/worldmap/select_location_canvas.h"
#include "game/worldmap/world_map_controller.h"

#include <nlohmann/json.hpp>

namespace game::scenes {
namespace {

using engine::Vec2;

constexpr const char* kLayoutPath = "WorldMap/Landmarks/layout";
constexpr const char* kNarrowMap = "WorldMap/map.png";
constexpr const char* kWideMap = "WorldMap/map_wide.png";
constexpr const char* kPlayerPicture = "WorldMap/player.png";
constexpr const char* kLockPicture = "UI/lock.png";
constexpr Vec2 kLandmarkSize{240.f, 240.f};
constexpr Vec2 kPlayerSize{180.f, 180.f};
constexpr Vec2 kPanelSize{1500.f, 820.f};
// Three previews fit across: at 390 between centres they span 2 * 390 + 340 = 1120 of the 1200.
constexpr Vec2 kViewSize{1200.f, 420.f};
constexpr Vec2 kPreviewSize{340.f, 340.f};

// One entry of the layout file. Both points must be in the same map coordinates, because
// MakeLocation subtracts one from the other.
struct Landmark {
  std::string mapId;
  Vec2 landmark, standPoint;
  std::string picture;
};

// Tests the shape before reading, since get<float>() throws on a value that is not a number.
// Anything but an array of exactly two numbers gives a default Vec2.
Vec2 ReadPoint(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return {};
  return {j[0].get<float>(), j[1].get<float>()};
}

/// The locations in map order, as the content pipeline laid them out.
std::vector<Landmark> ReadLandmarks() {
  std::vector<Landmark> out;
  auto layout = engine::Resources().LoadJson(kLayoutPath);
  // A missing or malformed layout is logged and gives an empty list, so the map is still built,
  // only without location buttons.
  if (!layout || !layout->contains("locations") || !(*layout)["locations"].is_array()) {
    engine::Log::Error(std::string("World map: no location layout at ") + kLayoutPath + ".json");
    return out;
  }
  for (const auto& l : (*layout)["locations"]) {
    // is_object() has to come first, because value() throws on anything but an object. A missing
    // mapId yields the null default, which is not a string, so the entry is skipped and the others
    // still load.
    if (!l.is_object() || !l.value("mapId", nlohmann::json()).is_string()) continue;
    out.push_back({l["mapId"].get<std::string>(), ReadPoint(l.value("landmark", nlohmann::json())),
                   ReadPoint(l.value("standPoint", nlohmann::json())),
                   l.value("picture", std::string())});
  }
  return out;
}

// The position is set again after the anchors because it is measured from them: only with both
// anchors at the parent's middle does (0, 0) mean centred.
engine::SceneObject& Centred(engine::SceneObject& parent, const std::string& name, Vec2 size) {
  engine::SceneObject& o = MakeRect(parent, name, {0.f, 0.f}, size);
  o.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  o.GetTransform().SetAnchoredPosition({0.f, 0.f});
  return o;
}

LocationOnMap& MakeLocation(engine::SceneObject& map, const Landmark& l) {
  engine::Button& button = MakePictureButton(map, l.mapId, l.picture, l.landmark, kLandmarkSize);
  button.Object().Add<KeepUprightOnStretchedMap>();
  engine::Image& lock =
      MakeImage(button.Object(), "Lock", kLockPicture, {170.f, 60.f}, {110.f, 110.f});
  lock.SetHitTestable(false);
  // The stand point in the button's own space (from its lower-left corner).
  const Vec2 stand = l.standPoint - l.landmark + kLandmarkSize * 0.5f;
  engine::SceneObject& standPoint = MakeRect(button.Object(), "StandPoint", stand, {});
  return button.Object().Add<LocationOnMap>(
      LocationOnMap::Def{l.mapId, &lock.Object(), &standPoint});
}

engine::Template<AnimalPreview> PreviewTemplate() {
  return {"AnimalPreview", [](engine::SceneObject& root) {
            root.GetTransform().SetSizeDelta(kPreviewSize);
            auto& frame = root.Add<engine::Image>();
            frame.SetSprite(engine::Resources().LoadSprite("UI/card.png"));
            root.Add<engine::Button>();
            root.Add<engine::Focusable>().group = kButtonFocusGroup;
            engine::Image& picture =
                MakeImage(root, "Picture", "", kPreviewSize * 0.5f, {290.f, 290.f});
            picture.SetKeepAspect(true);
            picture.SetHitTestable(false);
            root.Add<AnimalPreview>().Configure(&picture);
          }};
}

engine::Template<> PageTemplate() {
  return {"AnimalPreviewGroup", [](engine::SceneObject& root) {
            root.GetTransform().SetSizeDelta(kViewSize);
            // Cards are 340 wide, so 390 between centres leaves a gap of 50.
            root.Add<RowLayout>().spacing = 390.f;
          }};
}

SelectLocationCanvas& MakePanel(engine::Scene& scene) {
  engine::SceneObject& canvas = MakeCanvas(scene, "PanelCanvas", 10);
  engine::SceneObject& panel = MakeStretched(canvas, "Panel");
  auto& dim = MakeStretched(panel, "Dim").Add<engine::Image>();
  dim.SetColor({0.f, 0.f, 0.f, 0.45f});  // takes the touches meant for the map
  engine::SceneObject& box = Centred(panel, "Box", kPanelSize);
  box.Add<engine::Image>().SetSprite(engine::Resources().LoadSprite("UI/panel_location.png"));
  engine::Button& back =
      MakePictureButton(box, "BackButton", "UI/button_back.png", {120.f, 700.f}, {220.f, 220.f});
  engine::Button& enter =
      MakePictureButton(box, "EnterButton", "UI/button_play.png", {1380.f, 120.f}, {240.f, 240.f});

  engine::SceneObject& view = MakeRect(box, "Scroll", {750.f, 400.f}, kViewSize);
  view.Add<engine::RectMask>();
  view.Add<engine::Image>().SetColor({1.f, 1.f, 1.f, 0.f});  // catches swipes between the cards
  engine::SceneObject& content = Centred(view, "Content", kViewSize);
  auto& scroll = view.Add<engine::SnapScrollView>();
  scroll.content = &content;

  engine::SceneObject& dotsObject = MakeRect(box, "PageDots", {750.f, 150.f}, {0.f, 0.f});
  auto& dots = dotsObject.Add<PageDots>();
  dots.SetDot(engine::Resources().LoadSprite("UI/dot.png"));

  auto& controller = panel.Add<SelectLocationCanvas>(SelectLocationCanvas::Def{
      &back, &enter, &content, PreviewTemplate(), PageTemplate(), &scroll, &dots});
  panel.SetActiveFlag(false);
  return controller;
}

}  // namespace

void PrepareWorldMap() {
  // The pictures of the map's first frame, as BuildWorldMap shows them: the map picture this
  // screen's shape shows, the landmarks with their locks, the player figure.
  std::vector<std::shared_ptr<const engine::Texture>> pictures;
  auto add = [&pictures](const std::string& path) {
    // In the browser the map's pictures may still be on their way: a picture not there yet is
    // left to the map itself (loading it now would remember it as missing).
    if (!engine::Resources().Exists(path)) return;
    if (const engine::SpritePtr sprite = engine::Resources().LoadSprite(path))
      pictures.push_back(sprite->texture);
  };
  add(NarrowMapBackground(engine::Engine::Current()) ? kNarrowMap : kWideMap);
  for (const Landmark& l : ReadLandmarks()) add(l.picture);
  add(kLockPicture);
  add(kPlayerPicture);
  engine::Texture::DecodeAhead(pictures);
}

void BuildWorldMap(engine::Scene& scene) {
  AddSceneServices(scene, "Music/menu.ogg");

  // The map spans the whole screen: the canvas always matches the height, and the map layer is
  // stretched to the screen's width.
  engine::SceneObject& mapCanvas = scene.CreateObject("MapCanvas");
  auto& fitter = mapCanvas.Add<engine::CanvasFitter>();
  fitter.SetReferenceSize(kReference);
  fitter.SetHeightWeight(1.f);
  mapCanvas.Add<engine::Canvas>();
  engine::SceneObject& map = Centred(mapCanvas, "Map", kReference);
  map.Add<LocationPositionChanger>();
  engine::Image& narrow =
      MakeImage(map, "DefaultBackground", kNarrowMap, kReference * 0.5f, kReference);
  engine::Image& wide =
      MakeImage(map, "StretchBackground", kWideMap, kReference * 0.5f, kReference);
  narrow.SetHitTestable(false);
  wide.SetHitTestable(false);
  map.Add<BackgroundSwitcher>(BackgroundSwitcher::Def{&narrow.Object(), &wide.Object()});

  std::vector<engine::Ref<LocationOnMap>> locations;
  engine::SceneObject& locationLayer = MakeStretched(map, "Locations");
  for (const Landmark& l : ReadLandmarks()) locations.emplace_back(&MakeLocation(locationLayer, l));

  engine::SceneObject& player = MakeRect(map, "Player", kReference * 0.5f, kPlayerSize);
  player.GetTransform().SetPivot({0.5f, 0.f});  // stands on its feet
  auto& playerImage = player.Add<engine::Image>();
  playerImage.SetSprite(engine::Resources().LoadSprite(kPlayerPicture));
  playerImage.SetHitTestable(false);
  player.Add<KeepUprightOnStretchedMap>();

  // The back button keeps to the screen's top-left corner, clear of the landmarks on any shape.
  engine::SceneObject& ui = scene.CreateObject("Canvas");
  auto& uiFitter = ui.Add<engine::CanvasFitter>();
  uiFitter.SetReferenceSize(kReference);
  uiFitter.SetHeightWeight(1.f);
  ui.Add<engine::Canvas>().SetDrawOrder(5);
  engine::Button& back =
      MakePictureButton(ui, "BackButton", "UI/button_back.png", {0.f, 0.f}, {200.f, 200.f});
  back.GetTransform().SetAnchors({0.f, 1.f}, {0.f, 1.f});
  back.GetTransform().SetAnchoredPosition({120.f, -120.f});

  SelectLocationCanvas& panel = MakePanel(scene);

  scene.CreateObject("WorldMapController")
      .Add<WorldMapController>(
          WorldMapController::Def{&back, std::move(locations), &player, &panel});
}

}  // namespace game::scenes
