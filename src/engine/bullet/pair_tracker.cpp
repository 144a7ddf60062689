/*
 * Compares this step's touching pairs with the last step's as two sorted sets, whose differences
 * are the pairs begun and ended.
 */
#include "engine/bullet/pair_tracker.h"

#include <algorithm>

namespace sky::bullet {

void PairTracker::Update(std::vector<uint64_t>& pairs) {
  std::sort(pairs.begin(), pairs.end());
  // With last {1, 2} and now {3, 2, 3}, the list becomes {2, 3}: 3 has started and 1 has ended.
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  started_.clear();
  ended_.clear();
  std::set_difference(pairs.begin(), pairs.end(), current_.begin(), current_.end(),
                      std::back_inserter(started_));
  std::set_difference(current_.begin(), current_.end(), pairs.begin(), pairs.end(),
                      std::back_inserter(ended_));
  current_.swap(pairs);
}

void PairTracker::Forget(uint32_t shape, std::vector<uint64_t>& removed) {
  auto holds = [shape](uint64_t key) { return First(key) == shape || Second(key) == shape; };
  std::copy_if(current_.begin(), current_.end(), std::back_inserter(removed), holds);
  current_.erase(std::remove_if(current_.begin(), current_.end(), holds), current_.end());
}

}  // namespace sky::bullet
