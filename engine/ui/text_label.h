// TextLabel: a few lines of plain text drawn from a font picture: the printable ASCII characters
// in cells of one size, 16 to a row from the space (code 32) on, white on clear and tinted by the
// label's colour (the content pipeline's UI/font.png). Every character has the cell's advance
// (a fixed-width font). Lines break at '\n' and, with a width set, before a word that would pass
// it; anything outside printable ASCII shows as '?'. Text starts at the rectangle's top-left
// corner and may run past its bottom; the label takes no touches.
#pragma once

#include "engine/core/sprite.h"
#include "engine/ui/drawable.h"

#include <string>
#include <vector>

namespace engine {

class TextLabel : public Drawable {
 public:
  /// Cells of the font picture: its columns and the cell's size in pixels.
  static constexpr int kColumns = 16;
  static constexpr float kCellWidth = 40.f;
  static constexpr float kCellHeight = 80.f;

  TextLabel() { SetHitTestable(false); }

  void SetFont(SpritePtr font) { SceneChanges::Assign(font_, font); }
  void SetText(std::string text);
  const std::string& Text() const { return text_; }
  /// Height of a line in the object's local units (reference pixels on a canvas). Default 40.
  void SetLineHeight(float height) { SceneChanges::Assign(lineHeight_, height); }

  /// The text broken into lines for the rectangle's width (none: only at '\n').
  std::vector<std::string> Lines() const;

  void AppendQuads(DrawList& list, const Mat2D& world) const override;

 private:
  SpritePtr font_;
  std::string text_;
  float lineHeight_ = 40.f;
};

}  // namespace engine
