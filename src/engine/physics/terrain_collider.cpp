/*
 * Describes a grid of heights as a heightfield shape; SetHeights replaces the whole grid and
 * raises revision_ before calling Changed().
 */
#include "engine/bullet/physics_types.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {

void TerrainCollider::Describe(TypeInfo<TerrainCollider>& t) {
  t.Base<Collider>()
      .Field("samplesX", &TerrainCollider::samplesX)
      .Field("heights", &TerrainCollider::heights)
      .Field("cellSize", &TerrainCollider::cellSize);
}

void TerrainCollider::SetHeights(int samplesPerRow, std::vector<float> rowAfterRow, float cell) {
  samplesX = samplesPerRow;
  heights = std::move(rowAfterRow);
  cellSize = cell;
  ++revision_;
  Changed();
}

// The row count is derived: 12 heights with samplesX 4 give samplesZ 3, and so do 14, as the
// division drops a partial row. A samplesX of 0 gives 0 rows instead of dividing by zero.
void TerrainCollider::FillShape(bullet::ShapeDesc& shape, Vec3) const {
  shape.kind = bullet::ShapeDesc::Kind::Heightfield;
  shape.samplesX = samplesX;
  shape.samplesZ = samplesX > 0 ? static_cast<int>(heights.size()) / samplesX : 0;
  shape.cellSize = cellSize;
}

}  // namespace sky
