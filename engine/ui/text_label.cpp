/*
 * Draws text as one textured quad per visible character, taken from a font texture laid out as a
 * grid of equal cells. Lines breaks the text to the width of the rectangle, and AppendQuads places
 * the result from the top left downwards. Both derive the same advance from the line height, so
 * the wrapping matches what is drawn.
 */
#include "engine/ui/text_label.h"

#include "engine/core/scene_object.h"

#include <sstream>

namespace engine {

void TextLabel::SetText(std::string text) { SceneChanges::Assign(text_, text); }

std::vector<std::string> TextLabel::Lines() const {
  const float advance = lineHeight_ * kCellWidth / kCellHeight;
  const float width = GetTransform().LocalRect().width;
  // Zero means no wrapping, which also happens when the rectangle is narrower than one character.
  const std::size_t perLine =
      width > 0.f && advance > 0.f ? static_cast<std::size_t>(width / advance) : 0;
  std::vector<std::string> lines;
  std::istringstream paragraphs(text_);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    if (perLine == 0) {
      lines.push_back(paragraph);
      continue;
    }
    std::string line;
    std::istringstream words(paragraph);
    for (std::string word; words >> word;) {
      // The extra 1 is the joining space: at 10 per line, "hello world" needs 11 and breaks. A
      // single word that is too long stays whole and overhangs.
      const std::size_t wanted = line.empty() ? word.size() : line.size() + 1 + word.size();
      if (!line.empty() && wanted > perLine) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    // Also reached for an empty paragraph, so blank lines keep their height.
    lines.push_back(line);
  }
  return lines;
}

void TextLabel::AppendQuads(DrawList& list, const Mat2D& world) const {
  const Color tint = DrawColor();
  if (tint.a <= 0.f || !font_ || !font_->texture) return;
  if (list.keepAlive.empty() || list.keepAlive.back() != font_->texture)
    list.keepAlive.push_back(font_->texture);
  const Rect box = GetTransform().LocalRect();
  const float advance = lineHeight_ * kCellWidth / kCellHeight;
  float top = box.y + box.height;
  for (const std::string& line : Lines()) {
    float x = box.x;
    for (const char raw : line) {
      const unsigned char c = static_cast<unsigned char>(raw);
      // Bytes outside printable ASCII show as a question mark, one for each byte of a UTF-8
      // sequence.
      const int code = c >= 32 && c < 127 ? c : '?';
      if (code != ' ') {
        const int cell = code - 32;
        const int column = cell % kColumns;
        const int row = cell / kColumns;
        const Rect uv{font_->region.x + static_cast<float>(column) * kCellWidth,
                      font_->region.y + static_cast<float>(row) * kCellHeight, kCellWidth,
                      kCellHeight};
        AppendRectQuad(list, world, {x, top - lineHeight_, advance, lineHeight_},
                       font_->texture.get(), uv, tint, Material::Default);
      }
      x += advance;
    }
    top -= lineHeight_;
  }
}

}  // namespace engine
