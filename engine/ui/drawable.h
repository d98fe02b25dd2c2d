// Drawable: the base of everything a canvas draws (images, skeleton views ...).
//
// A drawable draws in its object's rectangle. World space is screen pixels (origin bottom-left,
// y up), so the object's LocalToWorld() maps the rectangle straight onto the screen. Canvases
// draw them in hierarchy order; the pointer router hit-tests the hit-test targets in the
// reverse of that order, so the drawable drawn last (on top) receives the pointer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_changes.h"
#include "engine/render/draw_list.h"

namespace engine {

class Drawable : public Component {
 public:
  Drawable() { SetUiRole(UiRole::Drawable); }

  /// Tint of the drawable; multiplies the picture. Default opaque white.
  Color GetColor() const { return color_; }
  void SetColor(Color c) { SceneChanges::Assign(color_, c); }

  /// Whether the pointer router may pick this drawable under a pointer. Default true.
  bool HitTestable() const { return hitTestable_; }
  void SetHitTestable(bool on) { hitTestable_ = on; }

  /// Extra multiplier of the tint used by controls for their pressed look; game code leaves it
  /// alone so that it never fights a colour the game set. Default white (no change).
  Color StateTint() const { return stateTint_; }
  void SetStateTint(Color c) { SceneChanges::Assign(stateTint_, c); }
  /// Colour actually drawn: the tint times the state tint.
  Color DrawColor() const;

  /// Appends this drawable's quads, back to front, to `list`. `world` is the object's
  /// local-to-world matrix (screen pixels). Called only while the drawable is active and enabled.
  /// What it appends may depend only on what notes its changes in SceneChanges (see there).
  virtual void AppendQuads(DrawList& list, const Mat2D& world) const = 0;

  /// True when `screenPoint` lies on the drawable, given the object's local-to-world matrix and
  /// its rectangle in local space. The default tests the rectangle (rotation and scale apply).
  virtual bool HitTest(Vec2 screenPoint, const Mat2D& world, const Rect& localRect) const;
  /// Same, with the object's current transform.
  bool HitTest(Vec2 screenPoint) const;

 protected:
  /// Appends one quad covering `localRect` of the object, mapped through `world`.
  static void AppendRectQuad(DrawList& list, const Mat2D& world, Rect localRect,
                             const Texture* texture, Rect uv, Color tint, Material material);

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  bool hitTestable_ = true;
};

}  // namespace engine
