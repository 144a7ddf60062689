#pragma once

#include <string_view>
#include <vector>

#include "engine/gfx/mesh_builder.h"

namespace sky {

// The game's landscapes from a name and a seed: the same seed gives the same ground on every
// run. Heights are in metres above sea level at height scale 1; the landscape fills the grid
// whatever its size, so a larger grid gives more detail, not more land.
//   "island"    a coast: sea floor around a beach, grassland and rocky hills in the middle
//   "desert"    rolling dunes with flat-topped mesas
//   "mountains" snowy ridges and snow-covered valleys between them, bare rock on the steep faces
class TerrainGenerator {
 public:
  static bool Known(std::string_view name);
  // samplesX * samplesZ heights, row after row (x fastest), cells cellSize apart; empty for an
  // unknown name or a grid smaller than 2 x 2.
  static std::vector<float> Generate(std::string_view name, int seed, int samplesX, int samplesZ,
                                     float cellSize);
  // How the landscape is coloured; the plain palette for data and unknown names.
  static gfx::TerrainPalette Palette(std::string_view name);
};

}  // namespace sky
