// The assembly modes' scenes ("Game_Mode_1", "Game_Mode_2") share one layout: the animal on the
// drop board inside a root that shakes, its places and the pieces lying on them, six slots on the
// drag board. Each mode adds its own place and piece templates and its controller.
#pragma once

#include "engine/anim/keyframe_player.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/store/resource_store.h"
#include "engine/ui/drag_handle.h"
#include "engine/ui/focusable.h"

#include "game/dragdrop/drag_drop_interactable_control.h"
#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"
#include "game/dragdrop/drag_drop_item_movement.h"
#include "game/dragdrop/drag_drop_item_scale.h"
#include "game/dragdrop/drop_place.h"
#include "game/dragdrop/finger.h"
#include "game/dragdrop/focus_groups.h"
#include "game/dragdrop/tap_to_place.h"
#include "game/modes/parts/part_board_controller.h"
#include "game/scenes/board_scene.h"
#include "game/scenes/ui_sounds.h"

#include <string>

namespace game::scenes {

/// A piece's rectangle on the drag board: what a finger can touch, however thin the part.
inline constexpr engine::Vec2 kPieceSize{206.f, 206.f};

/// The drop board's animal and the drag board's slots, laid out; `def` gets every value of a
/// part board but the templates. The background image shows as a soft shadow of the animal
/// behind its places once the animal has fallen apart.
PartBoardController::Def MakePartBoard(engine::Scene& scene, const std::string& catIntro);

/// The root's states: "ShakeOnStart", a wobble that grows for 3 s until the animal seems to fall
/// apart, and "None", which leaves the root alone.
void AddShakeStates(engine::KeyframePlayer& player);

/// A place: the part's picture on the animal, not touchable.
template <class Place>
engine::Template<Place> PlaceTemplate(const std::string& name) {
  return {name, [](engine::SceneObject& root) {
            auto& place = root.Add<Place>();
            auto& picture = root.CreateChild("Picture").Add<engine::Image>();
            picture.SetHitTestable(false);
            // A tap on the part's picture sends a lifted piece to the place; keys reach it as a
            // place until it is filled.
            root.Add<DropPlace>().area = &picture.Object();
            picture.Object().Add<engine::Focusable>().group = kPlaceFocusGroup;
            place.SetMainImage(&picture);
          }};
}

/// A piece: an invisible touch area of kPieceSize around its picture, so that a thin tail or leg
/// is as easy to pick up as the body; dropped within a finger's width of its place it snaps in.
template <class Piece>
engine::Template<Piece> PieceTemplate(const std::string& name) {
  return {name, [](engine::SceneObject& root) {
            root.GetTransform().SetSizeDelta(kPieceSize);
            auto& touchArea = root.Add<engine::Image>();
            touchArea.SetColor({1.f, 1.f, 1.f, 0.f});
            auto& piece = root.Add<Piece>();
            root.Add<engine::DragHandle>();
            root.Add<DragDropItemMatchByDistanceToTarget>().matchingDistance = kFingerWidth;
            root.Add<DragDropItemMovement>();
            auto& scale = root.Add<DragDropItemScale>();
            root.Add<DragDropInteractableControl>();
            root.Add<PickSound>().clip = engine::Resources().LoadClip("Sounds/UI/pick.ogg");
            root.Add<TapToPlace>();
            root.Add<engine::Focusable>().group = kPieceFocusGroup;
            engine::SceneObject& pictureObject = root.CreateChild("Picture");
            auto& picture = pictureObject.Add<engine::Image>();
            picture.SetHitTestable(false);
            piece.SetMainImage(&picture);
            scale.SetTargetRectTransform(&pictureObject);
            scale.SetMultipleDragScale(1.f);
            root.SetActiveFlag(false);
          }};
}

}  // namespace game::scenes
