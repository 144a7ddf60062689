// The screen UI's draw list as renderer screen items.
#include "engine/render/ui_converter.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

// Both at and std::get throw, so a missing item or one that is not a quad fails the test instead
// of reading something else.
const gfx::ScreenQuad& QuadAt(const std::vector<gfx::ScreenItem>& items, size_t i) {
  return std::get<gfx::ScreenQuad>(items.at(i));
}

TEST(UiConverter, QuadsKeepTheirPlaceColourTexturePartAndTurn) {
  const Texture known = Assets::RegisterTexture("ui-test-known", 8, 8);
  const Texture unknown = Assets::RegisterTexture("ui-test-unknown", 8, 8);
  // Both textures are registered with Assets, but only the first has a renderer texture in this
  // table.
  const UiConverter::TextureTable table{{known.id, gfx::TextureId{42}}};
  UiDrawList list;
  UiQuad q;
  q.rect = {100, 50, 200, 40};
  q.color = {1, 0, 0, 0.5f};
  q.texture = known;
  q.uv = {0, 0, 0.5f, 1};
  q.rotation = 30;
  q.pivot = {150, 60};
  // The same q is changed and added again, four times in all, so the list must hold each quad as
  // it was when added.
  list.Add(q);
  q.texture = unknown;
  list.Add(q);
  q.rect.width = 0;  // nothing to see
  list.Add(q);
  q.rect.width = 200;
  q.color.a = 0;  // see-through: nothing to see either
  list.Add(q);

  std::vector<gfx::ScreenItem> out;
  UiConverter::Append(list, table, out);
  // Of the four quads, the one with no width and the one with no alpha are dropped, and the other
  // two keep their order.
  ASSERT_EQ(out.size(), 2u);
  const gfx::ScreenQuad& a = QuadAt(out, 0);
  EXPECT_EQ(a.rect, Rect(100, 50, 200, 40));
  EXPECT_EQ(a.color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(a.texture, gfx::TextureId{42});
  EXPECT_EQ(a.uv, Rect(0, 0, 0.5f, 1));
  EXPECT_EQ(a.rotation, 30);
  // Across, (150 - 100) / 200 is 0.25; up, (60 - 50) / 40 is 0.25 as well.
  EXPECT_FLOAT_EQ(a.pivot.x, 0.25f);  // pixels become a share of the rectangle
  EXPECT_FLOAT_EQ(a.pivot.y, 0.25f);
  EXPECT_FALSE(QuadAt(out, 1).texture);  // a picture the renderer lacks: a plain rectangle
}

TEST(UiConverter, RadialFillBecomesStripsCoveringTheSlice) {
  struct Case {
    float fill;
    Rect quadrant;  // where the whole slice lies
  };
  // The slice sweeps clockwise from straight down: a quarter is the lower-left quadrant.
  const Case cases[] = {{0.25f, {0, 0, 50, 50}}, {0.5f, {0, 0, 50, 100}}, {0.9f, {0, 0, 100, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.fill);
    UiQuad q;
    q.rect = {0, 0, 100, 100};
    q.radialFill = c.fill;
    q.pivot = q.rect.center();
    std::vector<gfx::ScreenItem> out;
    UiConverter::AppendQuad(q, {}, out);
    // A slice has slanting edges that one rectangle cannot follow, so it has to come out as a
    // number of strips.
    ASSERT_GT(out.size(), 4u);
    float area = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const gfx::ScreenQuad& s = QuadAt(out, i);
      // The areas are simply added up, so strips that overlap or leave gaps move the sum away from
      // the size of the slice.
      area += s.rect.width * s.rect.height;
      EXPECT_GE(s.rect.xMin(), c.quadrant.xMin() - 0.01f);
      EXPECT_LE(s.rect.xMax(), c.quadrant.xMax() + 0.01f);
      EXPECT_LE(s.rect.yMax(), c.quadrant.yMax() + 0.01f);
      // Each strip shows its own part of the texture.
      EXPECT_NEAR(s.uv.x, s.rect.x / 100, 1e-4f);
      EXPECT_NEAR(s.uv.height, s.rect.height / 100, 1e-4f);
    }
    // A quarter of 100 by 100 is 2500 square pixels; the strips only come near the true edge, so
    // 200 either way is allowed.
    EXPECT_NEAR(area, c.fill * 100 * 100, 100 * 100 * 0.02f);
  }
}

TEST(UiConverter, TextKeepsItsBoxFontAlignmentAndShadow) {
  struct Case {
    TextAnchor anchor;
    const char* font;
    gfx::HAlign h;
    gfx::VAlign v;
    gfx::FontFace face;
  };
  // The three anchors lie on a diagonal, so each horizontal and each vertical alignment is met
  // once, along with three font names and their faces.
  const Case cases[] = {
      {TextAnchor::UpperLeft, "menu", gfx::HAlign::Left, gfx::VAlign::Top, gfx::FontFace::Sans},
      {TextAnchor::MiddleCenter, "menu-bold", gfx::HAlign::Center, gfx::VAlign::Middle,
       gfx::FontFace::SansBold},
      {TextAnchor::LowerRight, "hud", gfx::HAlign::Right, gfx::VAlign::Bottom, gfx::FontFace::Hud},
  };
  for (const Case& c : cases) {
    UiText t;
    t.text = "AMMO 12";
    t.rect = {10, 20, 300, 40};
    t.font = c.font;
    t.pixelSize = 22;
    t.alignment = c.anchor;
    t.shadow = true;
    const gfx::ScreenText s = UiConverter::ToText(t);
    EXPECT_EQ(s.text, "AMMO 12");
    // The box passes through unchanged: the alignment travels beside it and is not worked into the
    // position.
    EXPECT_EQ(s.rect, t.rect);
    EXPECT_EQ(s.pixelSize, 22);
    EXPECT_EQ(s.hAlign, c.h);
    EXPECT_EQ(s.vAlign, c.v);
    EXPECT_EQ(s.font, c.face);
    EXPECT_TRUE(s.shadow);
  }
}

}  // namespace
}  // namespace sky
