// One piece of an animal for the assembly modes: its picture and where it sits on the whole.
#pragma once

#include "engine/core/math.h"
#include "engine/core/sprite.h"

namespace game {

/// A plain record stored inside an AnimalConfig.
class AnimalPartConfig {
 public:
  AnimalPartConfig() = default;
  AnimalPartConfig(engine::SpritePtr sprite, engine::Vec2 position)
      : _sprite(std::move(sprite)), _position(position) {}

  /// The picture of the piece, cut from the full picture at the same pixel scale.
  const engine::SpritePtr& Sprite() const { return _sprite; }
  void SetSprite(engine::SpritePtr sprite) { _sprite = std::move(sprite); }
  /// The piece for colouring: the same shape in grey levels, light areas white and dark details
  /// dark, so that a tint paints it; null when the content has none.
  const engine::SpritePtr& PaintSprite() const { return paintSprite_; }
  void SetPaintSprite(engine::SpritePtr sprite) { paintSprite_ = std::move(sprite); }
  /// The place of the piece while it waits for it: the same shape, drawn to stand out from the
  /// drop board; null when the content has none.
  const engine::SpritePtr& PlaceSprite() const { return placeSprite_; }
  void SetPlaceSprite(engine::SpritePtr sprite) { placeSprite_ = std::move(sprite); }
  /// The piece's pivot measured from the full picture's lower-left corner, in the full picture's
  /// native pixels, x right and y up.
  engine::Vec2 Position() const { return _position; }
  void SetPosition(engine::Vec2 position) { _position = position; }

 private:
  engine::SpritePtr _sprite;
  engine::SpritePtr paintSprite_;
  engine::SpritePtr placeSprite_;
  engine::Vec2 _position;
};

}  // namespace game
