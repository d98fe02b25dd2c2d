// A map scene as the world map's tests need it: locations of the test content with stand points,
// the player figure, the location panel with its templates, and optionally the curtain.
#pragma once

#include "tests/game/content/content_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/snap_scroll_view.h"

#include "game/app/loading_canvas.h"
#include "game/app/page_dots.h"
#include "game/content/world_map_config.h"
#include "game/worldmap/location_on_map.h"
#include "game/worldmap/select_location_canvas.h"
#include "game/worldmap/world_map_controller.h"

#include <string>
#include <vector>

namespace game {

class WorldMapTest : public testing_support::ContentTest {
 protected:
  /// Builds the map in the current scene with one location per id (ids without content make
  /// locations without content), location i standing at (100 i, 50).
  WorldMapController& BuildMap(const std::vector<std::string>& ids) {
    engine::Scene& scene = CurrentScene();
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.Add<engine::Canvas>();
    std::vector<engine::Ref<LocationOnMap>> locations;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      engine::SceneObject& o = canvas.CreateChild(ids[i].empty() ? "Unnamed" : ids[i]);
      o.Add<engine::Image>();
      o.Add<engine::Button>();
      engine::SceneObject& lock = o.CreateChild("Lock");
      engine::SceneObject& stand = o.CreateChild("StandPoint");
      stand.GetTransform().SetPosition({100.f * static_cast<float>(i), 50.f});
      locations.emplace_back(&o.Add<LocationOnMap>(LocationOnMap::Def{ids[i], &lock, &stand}));
    }
    player = &canvas.CreateChild("Player");
    panel = &BuildPanel(canvas);
    auto& map = scene.CreateObject("WorldMapController")
                    .Add<WorldMapController>(
                        WorldMapController::Def{nullptr, std::move(locations), player, panel});
    return map;
  }

  SelectLocationCanvas& BuildPanel(engine::SceneObject& canvas) {
    engine::SceneObject& root = canvas.CreateChild("Panel");
    back = &root.CreateChild("Back").Add<engine::Button>();
    enter = &root.CreateChild("Enter").Add<engine::Button>();
    engine::SceneObject& view = root.CreateChild("Scroll");
    engine::SceneObject& content = view.CreateChild("Content");
    scroll = &view.Add<engine::SnapScrollView>();
    scroll->content = &content;
    scroll->pageWidth = 1000.f;
    engine::Template<AnimalPreview> preview{"AnimalPreview", [](engine::SceneObject& o) {
                                              o.Add<engine::Button>();
                                              auto& image = o.Add<engine::Image>();
                                              o.Add<AnimalPreview>().Configure(&image);
                                            }};
    dots = &root.CreateChild("PageDots").Add<PageDots>();
    auto& canvasPanel = root.Add<SelectLocationCanvas>(SelectLocationCanvas::Def{
        back, enter, &content, preview, engine::Template<>{"Page", {}}, scroll, dots});
    root.SetActiveFlag(false);
    return canvasPanel;
  }

  /// The curtain, shown, as a switch that brought the child here leaves it.
  LoadingCanvas& ShowCurtain() {
    engine::SceneObject& root = CurrentScene().CreateObject("LoadingCanvas");
    engine::SceneObject& view = root.CreateChild("View");
    auto& curtain = root.Add<LoadingCanvas>(LoadingCanvas::Def{&view, {}, {}});
    curtain.Open();
    return curtain;
  }

  engine::Vec2 PlayerAt() const { return player->GetTransform().Position(); }
  bool PanelOpen() const { return panel->Object().ActiveFlag(); }
  /// The previews of page `page`.
  std::vector<AnimalPreview*> Previews(std::size_t page) const {
    std::vector<AnimalPreview*> out;
    for (const auto& child : panel->Pages().at(page)->Children())
      if (auto* p = child->Get<AnimalPreview>()) out.push_back(p);
    return out;
  }

  engine::SceneObject* player = nullptr;
  SelectLocationCanvas* panel = nullptr;
  engine::Button* back = nullptr;
  engine::Button* enter = nullptr;
  engine::SnapScrollView* scroll = nullptr;
  PageDots* dots = nullptr;
};

}  // namespace game
