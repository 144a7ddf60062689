#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace sky::bullet {

// Which shapes may touch: a symmetric 32 x 32 matrix of layers (all pairs collide at first) and
// a list of individual collider pairs that ignore each other.
class CollisionFilter {
 public:
  CollisionFilter();

  // Returns false if nothing changed. Layers outside 0..31 are ignored.
  bool SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  // Bit n set when `layer` collides with layer n.
  uint32_t LayerRow(int layer) const;

  // Returns false if nothing changed.
  bool SetIgnored(uint64_t a, uint64_t b, bool ignore);
  bool Ignored(uint64_t a, uint64_t b) const;
  // True when the collider appears in any ignored pair.
  bool HasIgnores(uint64_t collider) const;

 private:
  uint32_t rows_[32];
  std::vector<std::pair<uint64_t, uint64_t>> ignored_;  // sorted, each pair as (low, high)
};

}  // namespace sky::bullet
