/*
 * Decides whether layers or single colliders may touch, from a bit matrix and a sorted list of
 * ignored pairs, with setters that tell whether anything changed.
 */
#include "engine/bullet/collision_filter.h"

#include <algorithm>

namespace sky::bullet {

namespace {

bool ValidLayer(int layer) {
  return layer >= 0 && layer < 32;
}

// Puts the lower id first, so (7, 3) and (3, 7) are one entry and either order finds it.
std::pair<uint64_t, uint64_t> Ordered(uint64_t a, uint64_t b) {
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

}  // namespace

CollisionFilter::CollisionFilter() {
  std::fill(std::begin(rows_), std::end(rows_), 0xFFFFFFFFu);
}

bool CollisionFilter::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b) || LayersCollide(a, b) == collide) return false;
  if (collide) {
    // Both rows change together, which lets LayersCollide read just one: layers 1 and 3 set bit 3
    // in row 1 and bit 1 in row 3.
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
  return true;
}

bool CollisionFilter::LayersCollide(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && (rows_[a] >> b & 1u) != 0;
}

uint32_t CollisionFilter::LayerRow(int layer) const {
  return ValidLayer(layer) ? rows_[layer] : 0u;
}

bool CollisionFilter::SetIgnored(uint64_t a, uint64_t b, bool ignore) {
  auto pair = Ordered(a, b);
  // The insertion point doubles as the lookup and keeps the list sorted for the binary search in
  // Ignored.
  auto it = std::lower_bound(ignored_.begin(), ignored_.end(), pair);
  bool present = it != ignored_.end() && *it == pair;
  if (present == ignore) return false;
  if (ignore) {
    ignored_.insert(it, pair);
  } else {
    ignored_.erase(it);
  }
  return true;
}

bool CollisionFilter::Ignored(uint64_t a, uint64_t b) const {
  if (ignored_.empty()) return false;
  return std::binary_search(ignored_.begin(), ignored_.end(), Ordered(a, b));
}

bool CollisionFilter::HasIgnores(uint64_t collider) const {
  return std::any_of(ignored_.begin(), ignored_.end(), [collider](const auto& pair) {
    return pair.first == collider || pair.second == collider;
  });
}

}  // namespace sky::bullet
