/*
 * Builds a paged picture view from the stored finds. Open starts a routine that waits for the
 * content, takes a fresh copy of the location list and shows page 0; the arrows go through the
 * same ShowPage. ShowPage sets the landmark, arrows and dots and has BuildStickers replace the old
 * stickers. Until the first Open has filled locations_, ShowPage does nothing.
 */
#include "game/menus/sticker_album.h"

#include "engine/store/resource_store.h"

#include "game/app/loading_canvas.h"
#include "game/content/found_animals.h"

#include <algorithm>

namespace game {

namespace {

// The count is read again on each pass, so the loop ends only because Destroy shrinks it.
void DestroyChildren(engine::SceneObject& parent) {
  // Destroying an object takes it out of its parent at once.
  while (parent.ChildCount() > 0)
    engine::SceneObject::Destroy(parent.Child(parent.ChildCount() - 1));
}

}  // namespace

void StickerAlbum::Start() {
  auto on = [this](const engine::Ref<engine::Button>& button, std::function<void()> action) {
    // A button missing from the scene is skipped; the other subscriptions are still made.
    if (button) engine::KeepIn(button->OnClick().Subscribe(std::move(action)), *this);
  };
  on(def_.openButton, [this] { Open(); });
  on(def_.closeButton, [this] { Close(); });
  on(def_.previousButton, [this] { ShowPage(page_ - 1); });
  on(def_.nextButton, [this] { ShowPage(page_ + 1); });
}

void StickerAlbum::Open() {
  // A second tap while content is still awaited restarts the wait, so two openings never run side
  // by side.
  StopRoutine("OpenWhenContentIn");
  StartRoutine("OpenWhenContentIn", OpenWhenContentIn());
}

engine::AsyncOp<> StickerAlbum::OpenWhenContentIn() {
  auto wait = WaitForContentBehindCurtain(FoundAnimals::LocationIds());
  const bool waited = co_await wait;
  locations_ = FoundAnimals::Locations();
  if (def_.panel) def_.panel->SetActiveFlag(true);
  // The page is built before CloseCurtain runs, and that call is made only if the wait reported
  // true.
  ShowPage(0);
  if (!waited) co_return;
  auto close = CloseCurtain();
  co_await close;
}

void StickerAlbum::Close() {
  if (def_.voice) def_.voice->Stop();
  if (def_.panel) def_.panel->SetActiveFlag(false);
}

void StickerAlbum::ShowPage(int page) {
  if (locations_.empty()) return;
  // The arrows pass page_ - 1 and page_ + 1 unchecked, so -1 becomes 0 here. The empty check above
  // keeps the upper bound from falling to -1, below the lower one.
  page_ = std::clamp(page, 0, PageCount() - 1);
  const WorldMapConfig& location = *locations_[static_cast<std::size_t>(page_)];
  if (def_.landmark)
    def_.landmark->SetSprite(
        engine::Resources().LoadSprite("WorldMap/Landmarks/" + location.MapId() + ".png"));
  if (def_.previousButton) def_.previousButton->Object().SetActiveFlag(page_ > 0);
  if (def_.nextButton) def_.nextButton->Object().SetActiveFlag(page_ + 1 < PageCount());
  BuildStickers(location);
  if (def_.dots) def_.dots->Show(PageCount(), page_);
}

void StickerAlbum::BuildStickers(const WorldMapConfig& location) {
  if (!def_.stickers) return;
  DestroyChildren(*def_.stickers);
  std::vector<AnimalConfigPtr> animals;
  for (const AnimalConfigPtr& a : location.Animals())
    if (a && a->FullSprite()) animals.push_back(a);
  const int count = static_cast<int>(animals.size());
  // Rounds up: 6 animals give (6 + 3) / 4 = 2 rows. Row 0 holds 4, at x -480, -160, 160 and 480;
  // row 1 holds 2, centred at -160 and 160. The rows lie at y 145 and -145.
  const int rows = (count + kPerRow - 1) / kPerRow;
  for (int i = 0; i < count; ++i) {
    const AnimalConfigPtr& animal = animals[static_cast<std::size_t>(i)];
    const int row = i / kPerRow;
    const int inRow = std::min(kPerRow, count - row * kPerRow);
    const float x = (static_cast<float>(i % kPerRow) - (inRow - 1) * 0.5f) * kStickerSpacing.x;
    const float y = ((rows - 1) * 0.5f - static_cast<float>(row)) * kStickerSpacing.y;
    engine::SceneObject& sticker = def_.stickers->CreateChild(animal->AnimalId());
    auto& image = sticker.Add<engine::Image>();
    image.SetSprite(animal->FullSprite());
    const bool found = FoundAnimals::Found(location.MapId(), animal->AnimalId());
    // A found animal in its own colours; one still to find as a black silhouette.
    image.SetColor(found ? engine::Color::White() : engine::Color{0.f, 0.f, 0.f, 1.f});
    auto& t = sticker.GetTransform();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const engine::Vec2 size = animal->FullSprite()->PictureSize();
    // The longer side becomes kStickerBox and the proportions stay: 500 x 400 turns into 250 x
    // 200, and a smaller picture is enlarged.
    t.SetSize(size * (kStickerBox / std::max(size.x, size.y)));
    t.SetAnchoredPosition({x, y});
    auto& button = sticker.Add<engine::Button>();
    // The lambda holds its own copy of the pointer, since the local vector is gone by the time of
    // a tap.
    if (found) engine::KeepIn(button.OnClick().Subscribe([this, animal] { Say(animal); }), button);
  }
}

void StickerAlbum::Say(const AnimalConfigPtr& animal) {
  // The name in the language spoken now, as a card in mode 0 says it.
  engine::AudioClipPtr name = animal ? animal->NameClip() : nullptr;
  if (!name || !def_.voice) return;
  def_.voice->SetClip(std::move(name));
  def_.voice->Play();
}

}  // namespace game
