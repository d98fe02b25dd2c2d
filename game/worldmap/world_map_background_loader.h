// WorldMapBackgroundLoader: puts the selected location's gameplay background into the scene's
// background images.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/image.h"

#include <vector>

namespace game {

class WorldMapBackgroundLoader : public engine::Component {
 public:
  struct Def {
    std::vector<engine::Ref<engine::Image>> backgroundImages;
  };
  WorldMapBackgroundLoader() = default;
  explicit WorldMapBackgroundLoader(Def def) : _backgroundImages(std::move(def.backgroundImages)) {}

 protected:
  void OnCreated() override;

 private:
  std::vector<engine::Ref<engine::Image>> _backgroundImages;
};

}  // namespace game
