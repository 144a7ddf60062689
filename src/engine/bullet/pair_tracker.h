#pragma once

#include <cstdint>
#include <vector>

namespace sky::bullet {

// Remembers which pairs of shapes touched in the last step and tells, step by step, which pairs
// are new and which have gone. A pair is a 64-bit key of two 32-bit shape ids; the order of the
// two ids is the caller's to choose and is kept.
class PairTracker {
 public:
  static constexpr uint64_t Key(uint32_t first, uint32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
  }
  static constexpr uint32_t First(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
  static constexpr uint32_t Second(uint64_t key) { return static_cast<uint32_t>(key); }

  // Takes this step's pairs (any order, repeats allowed). `pairs` is sorted and then swapped
  // with the previous set, so the caller can clear and refill the same vector next step without
  // allocating.
  void Update(std::vector<uint64_t>& pairs);

  // Pairs of the last Update that were not there before, and those that were and have gone;
  // both sorted.
  const std::vector<uint64_t>& Started() const { return started_; }
  const std::vector<uint64_t>& Ended() const { return ended_; }
  // The pairs of the last Update, sorted, without repeats.
  const std::vector<uint64_t>& Current() const { return current_; }

  // Drops every current pair that holds the shape id, appending them to `removed`, so that the
  // id can be reused without the next Update mistaking its pairs for old ones.
  void Forget(uint32_t shape, std::vector<uint64_t>& removed);

 private:
  std::vector<uint64_t> current_;
  std::vector<uint64_t> started_;
  std::vector<uint64_t> ended_;
};

}  // namespace sky::bullet
