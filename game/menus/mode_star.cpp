/*
 * Shows or hides the star by asking FoundAnimals, at creation and then whenever the summed
 * unscaled time reaches the refresh interval.
 */
#include "game/menus/mode_star.h"

#include "engine/core/engine.h"

#include "game/content/found_animals.h"

namespace game {

void ModeStar::Update() {
  sinceRefresh_ += GetEngine().GetTime().UnscaledDeltaTime();
  if (sinceRefresh_ < kRefreshSeconds) return;
  sinceRefresh_ = 0.0;
  Refresh();
}

void ModeStar::Refresh() {
  if (star_) star_->SetActiveFlag(FoundAnimals::ModeFinished(gameMode_));
}

}  // namespace game
