/*
 * Checks how the full list of pairs given each step becomes two differences against the step
 * before: pairs that appeared and pairs that vanished. Update replaces the current set, while
 * Forget drops pairs between updates.
 */
#include "engine/bullet/pair_tracker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sky::bullet {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint64_t K(uint32_t a, uint32_t b) {
  return PairTracker::Key(a, b);
}

TEST(PairTracker, ReportsNewAndGonePairsStepByStep) {
  PairTracker tracker;
  std::vector<uint64_t> step = {K(2, 3), K(1, 2), K(2, 3)};  // repeats count once
  tracker.Update(step);
  // The result follows the pairs' order, not the input's: K(1, 2) was given second.
  EXPECT_THAT(tracker.Started(), ElementsAre(K(1, 2), K(2, 3)));
  EXPECT_THAT(tracker.Ended(), IsEmpty());

  step = {K(1, 2), K(4, 1)};
  tracker.Update(step);
  // K(1, 2) was present in both steps, so it is in neither list.
  EXPECT_THAT(tracker.Started(), ElementsAre(K(4, 1)));
  EXPECT_THAT(tracker.Ended(), ElementsAre(K(2, 3)));

  step.clear();
  tracker.Update(step);
  EXPECT_THAT(tracker.Started(), IsEmpty());
  EXPECT_THAT(tracker.Ended(), ElementsAre(K(1, 2), K(4, 1)));
}

TEST(PairTracker, ForgottenPairsNeitherEndNorCountAsOld) {
  PairTracker tracker;
  std::vector<uint64_t> step = {K(1, 2), K(3, 1), K(3, 4)};
  tracker.Update(step);
  std::vector<uint64_t> removed;
  // The id matches on either side of a pair, and the dropped pairs are handed back to the caller.
  tracker.Forget(1, removed);
  EXPECT_THAT(removed, ElementsAre(K(1, 2), K(3, 1)));
  EXPECT_THAT(tracker.Current(), ElementsAre(K(3, 4)));

  // Shape id 1 reused by a new shape touching 2: a new pair, and no end for the old ones.
  step = {K(1, 2), K(3, 4)};
  tracker.Update(step);
  EXPECT_THAT(tracker.Started(), ElementsAre(K(1, 2)));
  EXPECT_THAT(tracker.Ended(), IsEmpty());
}

}  // namespace
}  // namespace sky::bullet
