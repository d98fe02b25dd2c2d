// SelectLocationCanvas: the location panel over the world map. Lists the location's animals in
// pages of three in a snapping scroll view, with page dots under them; any animal starts the game
// with it, the enter button starts with the animal chosen last, the back button closes the panel.
// Reopening the same location keeps the page it showed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/snap_scroll_view.h"

#include "game/app/page_dots.h"
#include "game/content/animal_config.h"
#include "game/content/world_map_config.h"
#include "game/worldmap/animal_preview.h"

#include <memory>
#include <vector>

namespace game {

class SelectLocationCanvas : public engine::Component {
 public:
  using MapPtr = std::shared_ptr<const WorldMapConfig>;
  static constexpr int previewGroupItemCount = 3;

  struct Def {
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> enterButton;
    engine::Ref<engine::SceneObject> viewContainer;  ///< parent of the pages
    engine::Template<AnimalPreview> animalPreviewTemplate;
    engine::Template<> animalPreviewGroupTemplate;  ///< one page
    engine::Ref<engine::SnapScrollView> scrollRect;
    engine::Ref<PageDots> pageDots;  ///< under the animals: how many pages, which one shows
  };
  SelectLocationCanvas() = default;
  explicit SelectLocationCanvas(Def def) { Configure(std::move(def)); }
  void Configure(Def def);

  /// Shows the panel with the animals of `worldMapConfig`.
  void Open(const MapPtr& worldMapConfig);
  /// Destroys the pages.
  void Clear();
  void HandleBack();
  /// Asks the world map to start the game.
  void HandleEnter();

  const std::vector<engine::Ref<engine::SceneObject>>& Pages() const {
    return _animalPreviewGroups;
  }

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDeactivated() override;

 private:
  void CreateAnimalPreviews(const MapPtr& config);
  void CreateAnimalPreviewGroup(const std::vector<std::shared_ptr<const AnimalConfig>>& configs);
  void ShowPageDots();

  engine::Ref<engine::Button> _backButton;
  engine::Ref<engine::Button> _enterButton;
  engine::Ref<engine::SceneObject> _viewContainer;
  engine::Template<AnimalPreview> _animalPreviewTemplate;
  engine::Template<> _animalPreviewGroupTemplate;
  engine::Ref<engine::SnapScrollView> _scrollRect;
  engine::Ref<PageDots> pageDots_;
  std::vector<engine::Ref<engine::SceneObject>> _animalPreviewGroups;
  MapPtr _worldMapConfig;
  MapPtr _lastWorldMapConfig;
};

}  // namespace game
