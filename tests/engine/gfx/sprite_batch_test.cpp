#include "engine/gfx/sprite_batch.h"

#include <gtest/gtest.h>

namespace sky::gfx {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(SpriteBatchTest, ScreenQuadsTurnAboutTheirPivot) {
  SpriteBatch batch;
  ScreenQuad quad;
  quad.rect = {100, 100, 20, 10};
  quad.rotation = 90;  // counter-clockwise
  quad.pivot = {0, 0};
  batch.AddScreenQuad(quad, TextureId{1});
  const auto& v = batch.vertices();
  ASSERT_EQ(v.size(), 6u);
  // Bottom-left stays on the pivot; the bottom edge now points up, the left edge points left.
  ExpectNear(v[0].position, {100, 100, 0});
  ExpectNear(v[1].position, {90, 100, 0});
  ExpectNear(v[2].position, {90, 120, 0});
  ExpectNear(v[5].position, {100, 120, 0});
  EXPECT_EQ(v[2].uv, (Vec2{1, 1}));

  SpriteBatch centred;
  quad.pivot = {0.5f, 0.5f};
  quad.rotation = 180;
  centred.AddScreenQuad(quad, TextureId{1});
  ExpectNear(centred.vertices()[0].position, {120, 110, 0});
}

TEST(SpriteBatchTest, NeighboursSharingTextureAndBlendShareARun) {
  SpriteBatch batch;
  ScreenQuad quad;
  quad.rect = {0, 0, 1, 1};
  batch.AddScreenQuad(quad, TextureId{1});
  batch.AddScreenQuad(quad, TextureId{1});
  batch.AddScreenQuad(quad, TextureId{2});
  batch.AddQuad({}, {}, Color::white(), TextureId{2}, BlendMode::Additive);
  batch.AddScreenQuad(quad, TextureId{1});
  const auto& runs = batch.runs();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].count, 12u);
  EXPECT_EQ(runs[1].first, 12u);
  EXPECT_EQ(runs[2].blend, BlendMode::Additive);
  EXPECT_EQ(runs[3].texture, TextureId{1});
  batch.Clear();
  EXPECT_TRUE(batch.runs().empty());
}

// A panel, a label over it, then a bar beside the label and a second label over the bar: the
// bar may be drawn with the panel, but a quad never moves in front of one that covers it.
TEST(SpriteBatchTest, ScreenQuadsJoinAnEarlierRunOnlyOverUncoveredGround) {
  struct Case {
    const char* what;
    Rect bar;
    size_t runs;
  };
  const Case cases[] = {
      {"bar clear of the first label", {50, 0, 10, 10}, 2},
      {"bar under the first label", {5, 0, 10, 10}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteBatch batch;
    ScreenQuad panel, label, bar;
    panel.rect = {0, 0, 100, 40};
    label.rect = {0, 0, 20, 10};
    bar.rect = c.bar;
    bar.color = Color{1, 0, 0, 1};
    const TextureId white{1}, font{2};
    batch.AddScreenQuad(panel, white);
    batch.AddScreenQuad(label, font);
    batch.AddScreenQuad(bar, white);
    label.rect = c.bar;
    batch.AddScreenQuad(label, font);
    const auto& runs = batch.runs();
    ASSERT_EQ(runs.size(), c.runs);
    // Every run's vertices are its own, one after another, and the bar keeps its colour.
    uint32_t next = 0;
    for (const SpriteRun& run : runs) {
      EXPECT_EQ(run.first, next);
      next += run.count;
    }
    EXPECT_EQ(next, batch.vertices().size());
    const size_t barAt = c.runs == 2 ? 6 : 12;
    EXPECT_EQ(batch.vertices()[barAt].color, bar.color);
    EXPECT_EQ(batch.vertices()[barAt].position.x, c.bar.x);
    EXPECT_EQ(runs.back().texture, font);
  }
}

// Plain panels of full alpha are drawn without blending; see-through ones and glyphs blend.
TEST(SpriteBatchTest, OpaquePanelsGetRunsOfTheirOwn) {
  SpriteBatch batch;
  const TextureId white{1}, font{2};
  ScreenQuad panel, glass, label;
  panel.rect = {0, 0, 100, 40};
  glass.rect = {200, 0, 100, 40};
  glass.color.a = 0.5f;
  label.rect = {10, 10, 20, 10};
  batch.AddScreenQuad(panel, white, true);
  batch.AddScreenQuad(glass, white, true);
  batch.AddScreenQuad(label, font);
  panel.rect.x = 400;
  batch.AddScreenQuad(panel, white, true);  // joins the first panel: nothing lies in between
  batch.AddScreenQuad(glass, font, false);  // joins the label
  const auto& runs = batch.runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].opaque);
  EXPECT_EQ(runs[0].count, 12u);
  EXPECT_FALSE(runs[1].opaque) << "half see-through";
  EXPECT_FALSE(runs[2].opaque) << "a picture may have holes";
  EXPECT_EQ(runs[2].texture, font);
  EXPECT_EQ(runs[2].count, 12u);
}

TEST(SpriteBatchTest, BillboardsSpanTheCameraAxes) {
  SpriteBatch batch;
  Vec3 right = Vec3::right(), up = Vec3::up();
  batch.AddBillboard({0, 0, 10}, right, up, 2, 0, {0, 0, 1, 1}, Color::white(), TextureId{1},
                     BlendMode::Alpha);
  ExpectNear(batch.vertices()[0].position, {-1, -1, 10});
  ExpectNear(batch.vertices()[2].position, {1, 1, 10});
  batch.Clear();
  batch.AddBillboard({0, 0, 10}, right, up, 2, 90, {0, 0, 1, 1}, Color::white(), TextureId{1},
                     BlendMode::Alpha);
  ExpectNear(batch.vertices()[0].position, {1, -1, 10});  // turned a quarter anticlockwise
}

}  // namespace
}  // namespace sky::gfx
