// StickerAlbum: the album of what the child has found, opened from the main menu. One page per
// location in map order, the location's landmark at its top and its animals as stickers: in their
// own colours once completed in any mode, black silhouettes otherwise. A tap on a found sticker
// says the animal's name. Arrows turn the pages, dots under the stickers show which page is open
// (pictures, no numbers), home closes the album. Read from the stored progress each time a page
// is shown, so starting over empties it.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/app/page_dots.h"
#include "game/content/world_map_config.h"

#include <vector>

namespace game {

class StickerAlbum : public engine::Component {
 public:
  /// Reference pixels: the box a sticker's animal is fitted into and the spacing of the stickers
  /// (four to a row).
  static constexpr float kStickerBox = 250.f;
  static constexpr engine::Vec2 kStickerSpacing{320.f, 290.f};
  static constexpr int kPerRow = 4;

  /// Scene values, set by the scene builder.
  struct Def {
    engine::Ref<engine::Button> openButton;  ///< on the main menu
    engine::Ref<engine::SceneObject> panel;  ///< shown while the album is open
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> previousButton;  ///< hidden on the first page
    engine::Ref<engine::Button> nextButton;      ///< hidden on the last page
    engine::Ref<engine::Image> landmark;         ///< shows the page's location
    engine::Ref<engine::SceneObject> stickers;   ///< parent of the page's stickers, at their centre
    engine::Ref<PageDots> dots;                  ///< under the stickers
    engine::Ref<engine::AudioSource> voice;      ///< says the names
  };

  StickerAlbum() = default;
  explicit StickerAlbum(const Def& def) : def_(def) {}

  /// Shows the album at its first page; once every location's content is in (in the browser
  /// build they may still be on their way: the curtain stays until they are).
  void Open();
  void Close();
  /// Shows page `page` (clamped to the pages there are).
  void ShowPage(int page);
  int Page() const { return page_; }
  int PageCount() const { return static_cast<int>(locations_.size()); }

 protected:
  void Start() override;

 private:
  engine::AsyncOp<> OpenWhenContentIn();
  void BuildStickers(const WorldMapConfig& location);
  void Say(const AnimalConfigPtr& animal);

  Def def_;
  std::vector<WorldMapConfigPtr> locations_;
  int page_ = 0;
};

}  // namespace game
