// Image: a drawable that shows a sprite (or a flat rectangle of its colour when it has none).
#pragma once

#include "engine/core/sprite.h"
#include "engine/ui/drawable.h"

namespace engine {

class Image : public Drawable {
 public:
  const SpritePtr& GetSprite() const { return sprite_; }
  /// The picture shown; null shows a flat rectangle of the colour.
  void SetSprite(SpritePtr sprite) { SceneChanges::Assign(sprite_, sprite); }

  Material GetMaterial() const { return material_; }
  /// Default, Silhouette (flat black from the alpha) or WhiteFill (flat white from the alpha).
  void SetMaterial(Material m) { SceneChanges::Assign(material_, m); }

  /// When true the sprite keeps its aspect ratio, fitted inside the rectangle and centred.
  /// Default false (the sprite stretches over the rectangle).
  bool KeepAspect() const { return keepAspect_; }
  void SetKeepAspect(bool on) { SceneChanges::Assign(keepAspect_, on); }

  /// Sets the rectangle's size to the sprite's size in pixels; does nothing without a sprite.
  void SizeToPicture();

  /// The part of the rectangle (local units) that the sprite covers.
  Rect PictureRect() const;

  void AppendQuads(DrawList& list, const Mat2D& world) const override;

 private:
  /// The part of `rect` the sprite covers.
  Rect DrawRect(Rect rect) const;

  SpritePtr sprite_;
  Material material_ = Material::Default;
  bool keepAspect_ = false;
};

}  // namespace engine
