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
