// The guide dog, the cat and the flash as every game-mode scene lays them out.
#pragma once

#include "engine/core/scene_object.h"

#include "game/characters/cat_animation_controller.h"
#include "game/characters/dog_animation_controller.h"
#include "game/characters/front_canvas.h"

#include <string>

namespace game::scenes {

/// Where the dog starts, plays and leaves to (its feet, reference pixels).
struct DogPlaces {
  engine::Vec2 enter{2560.f, 60.f};
  engine::Vec2 play{1730.f, 60.f};
  engine::Vec2 exit{-640.f, 60.f};
};

/// The dog with its two views, its sound source and its anchors, under `canvas`.
DogAnimationController& MakeDog(engine::SceneObject& canvas, const DogPlaces& places = {});

/// The cat with its view, sound source and anchors; `introSound` is the mode's introduction.
CatAnimationController& MakeCat(engine::SceneObject& canvas, const std::string& introSound,
                                engine::Vec2 talkPlace = {300.f, 60.f},
                                engine::Vec2 hidePlace = {-480.f, 60.f});

/// A canvas above everything with the white flash panel.
FrontCanvas& MakeFrontCanvas(engine::Scene& scene);

}  // namespace game::scenes
