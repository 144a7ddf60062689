/*
 * Ties a terrain's height grid to the generator, the physics collider and height queries. Awake
 * fills an empty grid from a named landscape and then calls Refresh, which settles the row count,
 * raises the revision and hands the collider a scaled copy. The stored heights stay unscaled, so
 * HeightAt applies the scale itself. After a change to the heights, the grid or the scale, Refresh
 * has to run again before the collider follows.
 */
#include <cmath>

#include "engine/render/terrain_generator.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

// A generated grid without a size of its own.
constexpr int kDefaultSamples = 65;

}  // namespace

void TerrainRenderer::Describe(TypeInfo<TerrainRenderer>& t) {
  // Zero is within both sample ranges because it asks for a size to be worked out, by Awake for a
  // generated grid or by Refresh for the rows of given data.
  t.Base<Renderer>()
      .Field("samplesX", &TerrainRenderer::samplesX)
      .Range(0, TerrainRenderer::kMaxSamples)
      .Field("samplesZ", &TerrainRenderer::samplesZ)
      .Range(0, TerrainRenderer::kMaxSamples)
      .Field("cellSize", &TerrainRenderer::cellSize)
      .Field("heights", &TerrainRenderer::heights)
      .Field("generator", &TerrainRenderer::generator)
      .Field("seed", &TerrainRenderer::seed)
      .Field("heightScale", &TerrainRenderer::heightScale)
      .Method("Refresh", &TerrainRenderer::Refresh);
}

void TerrainRenderer::Awake() {
  // Heights that are already there win over a generator name. With an unknown name the grid stays
  // empty and HeightAt answers 0.
  if (heights.empty() && !generator.empty()) {
    if (TerrainGenerator::Known(generator)) {
      if (samplesX < 2) samplesX = kDefaultSamples;
      // Depends on the line before: with no sizes given the grid becomes 65 x 65, and with only
      // samplesX = 33 it becomes 33 x 33.
      if (samplesZ < 2) samplesZ = samplesX;
      heights = TerrainGenerator::Generate(generator, seed, samplesX, samplesZ, cellSize);
    } else {
      LogError("terrain of " + name() + ": generator \"" + generator +
               "\" is unknown (island, desert, mountains)");
    }
  }
  Refresh();
}

void TerrainRenderer::Refresh() {
  // Heights given as data may leave the number of rows to be worked out.
  if (samplesX > 0 && samplesZ <= 0) samplesZ = static_cast<int>(heights.size()) / samplesX;
  // Negative sizes count as 0 here, since casting them straight to size_t would give a huge
  // product. With samplesX = 4 and 13 heights the rows come out as 3, so 12 are needed and the odd
  // one is reported.
  const size_t needed =
      static_cast<size_t>(std::max(samplesX, 0)) * static_cast<size_t>(std::max(samplesZ, 0));
  if (!heights.empty() && heights.size() != needed)
    LogError("terrain of " + name() + ": " + std::to_string(heights.size()) +
             " heights do not fill " + std::to_string(samplesX) + " x " + std::to_string(samplesZ) +
             " samples");
  ++revision_;
  if (auto* collider = GetComponent<TerrainCollider>()) {
    // The scale goes onto a copy; scaling the heights in place would apply it again on each
    // Refresh and twice in HeightAt.
    std::vector<float> scaled(heights);
    for (float& h : scaled) h *= heightScale;
    collider->SetHeights(samplesX, std::move(scaled), cellSize);
  }
}

float TerrainRenderer::HeightAt(float localX, float localZ) const {
  if (samplesX < 1 || samplesZ < 1 || cellSize <= 0 ||
      heights.size() < static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ))
    return 0;
  // Beyond the edge the outermost samples carry on.
  const float fx = Mathf::Clamp(localX / cellSize, 0.0f, static_cast<float>(samplesX - 1));
  const float fz = Mathf::Clamp(localZ / cellSize, 0.0f, static_cast<float>(samplesZ - 1));
  // The cell starts at the last but one sample at most, so the far edge is the end of a cell. With
  // 5 samples, fx = 4 gives x0 = 3 and tx = 1, which is exactly sample 4; fx = 2.5 gives x0 = 2
  // and tx = 0.5.
  const int x0 = std::min(static_cast<int>(fx), std::max(samplesX - 2, 0));
  const int z0 = std::min(static_cast<int>(fz), std::max(samplesZ - 2, 0));
  // Matters for a grid one sample wide, where both ends of the cell are sample 0.
  const int x1 = std::min(x0 + 1, samplesX - 1), z1 = std::min(z0 + 1, samplesZ - 1);
  const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
  auto at = [&](int x, int z) {
    return heights[static_cast<size_t>(z) * static_cast<size_t>(samplesX) + static_cast<size_t>(x)];
  };
  const float a = Mathf::LerpUnclamped(at(x0, z0), at(x1, z0), tx);
  const float b = Mathf::LerpUnclamped(at(x0, z1), at(x1, z1), tx);
  return Mathf::LerpUnclamped(a, b, tz) * heightScale;
}

}  // namespace sky
