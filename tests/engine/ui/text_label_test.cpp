#include "engine/ui/text_label.h"

#include "tests/common/ui_fixture.h"

#include "engine/ui/ui_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextLabelTest : public ui_test::UiTest {
 protected:
  engine::TextLabel& Add(float width) {
    engine::SceneObject& o = canvasObject_->CreateChild("Words");
    o.GetTransform().SetSize({width, 100.f});
    auto& label = o.Add<engine::TextLabel>();
    label.SetLineHeight(40.f);  // 20 px a character
    return label;
  }
};

// Lines break at '\n' and before a word that would pass the width; a long word stays whole.
TEST_F(TextLabelTest, LinesBreakAtNewlinesAndBeforeWordsThatDoNotFit) {
  engine::TextLabel& label = Add(200.f);  // ten characters a line
  label.SetText("one two three\nfour\n\nextraordinarily");
  EXPECT_EQ(label.Lines(),
            (std::vector<std::string>{"one two", "three", "four", "", "extraordinarily"}));
}

// One quad per visible character, at the cell of its code, tinted; spaces draw nothing.
TEST_F(TextLabelTest, EachCharacterIsOneQuadFromItsCell) {
  auto texture = engine::Texture::Create(640, 480, std::vector<std::uint8_t>(640 * 480 * 4, 255));
  engine::TextLabel& label = Add(0.f);
  label.SetFont(engine::Sprite::FromTexture(texture));
  label.SetColor({0.f, 0.f, 1.f, 1.f});
  label.SetText("A b\x01");
  engine::DrawList list = engine::BuildDrawList(engine_);
  ASSERT_EQ(list.quads.size(), 3u);
  // 'A' is code 65: cell 33, column 1 of row 2.
  EXPECT_EQ(list.quads[0].uv, (engine::Rect{40.f, 160.f, 40.f, 80.f}));
  EXPECT_EQ(list.quads[0].tint, (engine::Color{0.f, 0.f, 1.f, 1.f}));
  // A byte outside printable ASCII shows as '?' (code 63: cell 31, last column of row 1).
  EXPECT_EQ(list.quads[2].uv, (engine::Rect{600.f, 80.f, 40.f, 80.f}));
  EXPECT_NEAR(list.quads[1].corners[0].x - list.quads[0].corners[0].x, 40.f, 0.01f)
      << "two advances of half the line height: the space draws nothing but takes its place";
}

}  // namespace
