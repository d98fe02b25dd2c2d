/*
 * Builds the location panel's animal pages when it opens and destroys them when it is deactivated.
 * Open fills the pages from a config and shows the panel; a tap on an animal stores its id and
 * then takes the enter button's path to WorldMapController. Page turns and openings both refresh
 * the dots from the list of pages.
 */
#include "game/worldmap/select_location_canvas.h"

#include "engine/core/engine.h"

#include "game/app/loading_canvas.h"
#include "game/content/asset_unlocker.h"
#include "game/worldmap/world_map_controller.h"

#include <algorithm>

namespace game {

void SelectLocationCanvas::Configure(Def def) {
  _backButton = def.backButton;
  _enterButton = def.enterButton;
  _viewContainer = def.viewContainer;
  _animalPreviewTemplate = std::move(def.animalPreviewTemplate);
  _animalPreviewGroupTemplate = std::move(def.animalPreviewGroupTemplate);
  _scrollRect = def.scrollRect;
  pageDots_ = def.pageDots;
}

void SelectLocationCanvas::Start() {
  if (_backButton)
    engine::KeepIn(_backButton->OnClick().Subscribe([this] { HandleBack(); }), *this);
  if (_enterButton)
    engine::KeepIn(_enterButton->OnClick().Subscribe([this] { HandleEnter(); }), *this);
}

void SelectLocationCanvas::OnCreated() {
  // From the panel's first showing on, before its first Start, every page turn moves the dots.
  if (_scrollRect)
    engine::KeepIn(_scrollRect->OnPageChanged().Subscribe([this](const int&) { ShowPageDots(); }),
                   *this);
}

void SelectLocationCanvas::ShowPageDots() {
  if (pageDots_)
    pageDots_->Show(static_cast<int>(_animalPreviewGroups.size()),
                    _scrollRect ? _scrollRect->CurrentPage() : 0);
}

void SelectLocationCanvas::OnDeactivated() {
  Clear();
  // Closed without entering (entering shows the curtain, which then keeps its pictures).
  if (LoadingCanvas* curtain = LoadingCanvas::Instance()) curtain->LetGoAhead();
}

void SelectLocationCanvas::Open(const MapPtr& worldMapConfig) {
  // Set before the previews are built, because CreateAnimalPreviewGroup reads the map id from it
  // for the unlock check.
  _worldMapConfig = worldMapConfig;
  // Opening a panel that is already showing would otherwise add a second set of pages.
  Clear();
  CreateAnimalPreviews(worldMapConfig);
  Object().SetActiveFlag(true);
  // The enter button leaves behind the curtain: its pictures are decoded while the panel shows.
  if (LoadingCanvas* curtain = LoadingCanvas::Instance()) curtain->PrepareAhead();
  // Compares the config pointers, not the ids: the same object keeps the scroll page, another one
  // starts at page 0.
  if (worldMapConfig != _lastWorldMapConfig) {
    _lastWorldMapConfig = worldMapConfig;
    if (_scrollRect) _scrollRect->GoToPage(0);
  }
  // Called directly, since the number of pages can change without a page turn to report it.
  ShowPageDots();
}

void SelectLocationCanvas::Clear() {
  for (const auto& page : _animalPreviewGroups)
    if (page) engine::SceneObject::Destroy(page.Get());
  _animalPreviewGroups.clear();
}

// Deactivating is enough: OnDeactivated destroys the pages and releases the curtain's pictures.
void SelectLocationCanvas::HandleBack() { Object().SetActiveFlag(false); }

void SelectLocationCanvas::HandleEnter() {
  if (auto* map = GetEngine().Scenes().FindComponent<WorldMapController>()) map->LoadCurrentGame();
}

void SelectLocationCanvas::CreateAnimalPreviews(const MapPtr& config) {
  if (!config) return;
  const auto& animals = config->Animals();
  const int n = static_cast<int>(animals.size());
  // Seven animals give pages of 3, 3 and 1. With six the loop still reaches i = 2, where count is
  // 0 and the page is skipped; an empty list makes no page in the same way.
  for (int i = 0; i <= n / previewGroupItemCount; ++i) {
    const int first = i * previewGroupItemCount;
    const int count = std::min(previewGroupItemCount, n - first);
    if (count < 1) continue;
    CreateAnimalPreviewGroup({animals.begin() + first, animals.begin() + first + count});
  }
}

void SelectLocationCanvas::CreateAnimalPreviewGroup(
    const std::vector<std::shared_ptr<const AnimalConfig>>& configs) {
  if (!_viewContainer) return;
  engine::SceneObject* page = _animalPreviewGroupTemplate.CreateUnder(*_viewContainer);
  if (!page) return;
  for (const auto& animal : configs) {
    AnimalPreview* preview = _animalPreviewTemplate.CreateUnder(*page);
    if (!preview) continue;
    engine::KeepIn(preview->OnSelectAnimalAsObservable().Subscribe([this](const std::string& id) {
      // The start animal must be stored before HandleEnter asks for the game. A preview without a
      // config passes an empty id.
      WorldMapController::SetSelectedStartAnimal(id);
      HandleEnter();
    }),
                   *this);
    // The preview subscribed to both values in OnCreated, so these assignments update its picture
    // and colour.
    preview->Animal() = animal;
    preview->Unlocked() = AssetUnlocker::CheckAnimalUnlocked(
        WorldMapController::DesiredGameScene(), _worldMapConfig ? _worldMapConfig->MapId() : "",
        animal ? animal->AnimalId() : "");
  }
  // Kept so that Clear can destroy the page and ShowPageDots can count it.
  _animalPreviewGroups.emplace_back(page);
}

}  // namespace game
