// Generated ground: the same for the same seed, shaped like its name, and HeightAt agreeing with
// the mesh that is drawn and the collider that is hit.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh_cache.h"
#include "engine/render/terrain_generator.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky {
namespace {

// 49 samples a side make 48 cells, so a cell size of 12 gives ground 576 units across.
constexpr int kSamples = 49;

TEST(TerrainGenerator, SameSeedSameGroundOtherSeedOtherGround) {
  for (const char* name : {"island", "desert", "mountains"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(TerrainGenerator::Known(name));
    const auto a = TerrainGenerator::Generate(name, 7, kSamples, 33, 12);
    // The grid is 49 by 33, which makes 1617 heights.
    ASSERT_EQ(a.size(), static_cast<size_t>(kSamples * 33));
    // The vectors are compared exactly, so the generator must give the very same floats on each
    // call with the same arguments.
    EXPECT_EQ(TerrainGenerator::Generate(name, 7, kSamples, 33, 12), a);
    EXPECT_NE(TerrainGenerator::Generate(name, 8, kSamples, 33, 12), a);
  }
  EXPECT_FALSE(TerrainGenerator::Known("moon"));
  EXPECT_TRUE(TerrainGenerator::Generate("moon", 1, kSamples, kSamples, 10).empty());
  // A single sample along one side makes no cell, so the answer is empty, as it is for an unknown
  // name.
  EXPECT_TRUE(TerrainGenerator::Generate("island", 1, 1, kSamples, 10).empty());
}

TEST(TerrainGenerator, EachLandscapeHasItsCharacter) {
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const auto island = TerrainGenerator::Generate("island", seed, kSamples, kSamples, 12);
    // Sea all round the edge, hills in the middle, and a shore between the two.
    float edgeHighest = -1e9f, lowest = 1e9f, highest = -1e9f;
    int shore = 0;
    for (int row = 0; row < kSamples; ++row) {
      for (int col = 0; col < kSamples; ++col) {
        // Heights are stored row by row: row 2, column 3 is at 2 * 49 + 3 = 101.
        const float h = island[static_cast<size_t>(row * kSamples + col)];
        if (row == 0 || col == 0 || row == kSamples - 1 || col == kSamples - 1)
          edgeHighest = std::max(edgeHighest, h);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
        // Sea level is 0, so the shore is the ground less than 3 units above it.
        if (h > 0 && h < 3) ++shore;
      }
    }
    EXPECT_LT(edgeHighest, -5);
    EXPECT_GT(highest, 25);
    EXPECT_LT(highest, 120);  // hills, not snowy peaks
    EXPECT_GT(shore, 0);

    const auto desert = TerrainGenerator::Generate("desert", seed, kSamples, kSamples, 12);
    EXPECT_GT(*std::min_element(desert.begin(), desert.end()), 0);  // dry land everywhere

    const auto peaks = TerrainGenerator::Generate("mountains", seed, kSamples, kSamples, 25);
    // The snow line comes from the palette, so the peaks must rise with it if it is raised.
    EXPECT_GT(*std::max_element(peaks.begin(), peaks.end()),
              TerrainGenerator::Palette("mountains").snowHeight);
    EXPECT_LT(*std::min_element(peaks.begin(), peaks.end()), 60);  // valleys
  }
}

// Builds a small generated island in a headless world, with or without a collider on the same
// object, for the tests that compare the heights with what is made from them.
class TerrainRendererTest : public test::HeadlessWorld {
 protected:
  // Staged, so the fields are set before the first-time rule fills the heights.
  TerrainRenderer* Generated(bool withCollider) {
    SceneObject* ground = runtime.world().CreateStaged("island");
    if (withCollider) collider = ground->AddComponent<TerrainCollider>();
    auto* t = ground->AddComponent<TerrainRenderer>();
    t->generator = "island";
    t->seed = 4;
    t->cellSize = 8;
    t->samplesX = 33;
    t->samplesZ = 25;
    // Not 1, so a reader of the heights that forgets the scale gives a wrong number.
    t->heightScale = 1.5f;
    runtime.world().Place(ground);
    return t;
  }

  // Stays null unless Generated was asked for a collider.
  TerrainCollider* collider = nullptr;
};

TEST_F(TerrainRendererTest, HeightAtFollowsTheSamplesAndTheMesh) {
  TerrainRenderer* t = Generated(false);
  ASSERT_EQ(t->heights.size(), 33u * 25u);
  // The stored heights are the generator's own, without heightScale; HeightAt, the mesh and the
  // collider give them scaled.
  EXPECT_EQ(t->heights, TerrainGenerator::Generate("island", 4, 33, 25, 8));
  // 33 samples make 32 cells of 8 units, 256 in all; the 25 along the other side make 24 cells, or
  // 192.
  EXPECT_FLOAT_EQ(t->width(), 256);
  EXPECT_FLOAT_EQ(t->length(), 192);

  // The expected height is worked out apart from HeightAt: sample (16, 12) is at 12 * 33 + 16 =
  // 412, times the scale of 1.5.
  auto sample = [&](int x, int z) { return t->heights[static_cast<size_t>(z * 33 + x)] * 1.5f; };
  EXPECT_FLOAT_EQ(t->HeightAt(16 * 8, 12 * 8), sample(16, 12));
  // Halfway across a cell: the mean of its corners.
  EXPECT_NEAR(t->HeightAt(16 * 8 + 4, 12 * 8 + 4),
              (sample(16, 12) + sample(17, 12) + sample(16, 13) + sample(17, 13)) / 4, 1e-3f);
  // Beyond the edge, the edge.
  EXPECT_FLOAT_EQ(t->HeightAt(-50, -50), sample(0, 0));
  // 1000 is past both the width of 256 and the length of 192, so the answer is the far corner, the
  // last of the 825 samples.
  EXPECT_FLOAT_EQ(t->HeightAt(1000, 1000), sample(32, 24));

  const gfx::MeshData mesh = MeshCache::BuildTerrain(*t);
  // Two triangles for each of the 32 by 24 cells, 1536 in all.
  EXPECT_EQ(mesh.triangleCount(), 32u * 24u * 2u);
  for (const gfx::Vertex& v : mesh.vertices)
    ASSERT_NEAR(t->HeightAt(v.position.x, v.position.z), v.position.y, 1e-3f)
        << "at " << v.position.x << ", " << v.position.z;
}

TEST_F(TerrainRendererTest, FillsTheTerrainColliderAndFollowsEdits) {
  TerrainRenderer* t = Generated(true);
  ASSERT_EQ(collider->samplesX, 33);
  EXPECT_FLOAT_EQ(collider->cellSize, 8);
  // The sizes must match before index 100 is read from both.
  ASSERT_EQ(collider->heights.size(), t->heights.size());
  EXPECT_FLOAT_EQ(collider->heights[100], t->heights[100] * 1.5f);

  const uint32_t before = t->revision();
  // Writing to the vector tells nobody. Refresh passes the edit on and raises the revision; the 10
  // added here becomes 15 in the collider, whose heights are already scaled.
  t->heights[100] += 10;
  t->Refresh();
  EXPECT_GT(t->revision(), before);
  EXPECT_FLOAT_EQ(collider->heights[100], t->heights[100] * 1.5f);
}

}  // namespace
}  // namespace sky
