// ModeStar: the star a main menu mode button wears once every animal of every location has been
// completed in that mode. Read from the stored progress, and read again twice a second, so that a
// grown-up starting the mode over takes the star away at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <string>

namespace game {

class ModeStar : public engine::Component {
 public:
  /// Seconds of unscaled time between two readings of the progress.
  static constexpr double kRefreshSeconds = 0.5;

  /// `star`: the star's object (shown or hidden); `gameMode`: the mode's game-mode scene name.
  void Configure(engine::SceneObject* star, std::string gameMode) {
    star_ = star;
    gameMode_ = std::move(gameMode);
  }

 protected:
  void OnCreated() override { Refresh(); }
  void Update() override;

 private:
  void Refresh();

  engine::Ref<engine::SceneObject> star_;
  std::string gameMode_;
  double sinceRefresh_ = 0.0;
};

}  // namespace game
