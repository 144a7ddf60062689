/*
 * Steps a Runtime by hand, one fixed frame at a time, after putting the process-wide state
 * (preferences, random numbers, journal) back to a known start. The time helpers all go through
 * Frames; those that wait on the game clock end only if frames move it.
 */
#include "support/headless_world.h"

#include <cmath>

#include "platform/prefs.h"
#include "support/moment_recorder.h"

namespace sky::test {

HeadlessWorld::HeadlessWorld(uint64_t seed, float frameSeconds) : frame(frameSeconds) {
  Prefs::Use(nullptr);
  Seed(seed);
  Journal().clear();
}

HeadlessWorld::~HeadlessWorld() {
  // A store a test installed is gone with it.
  Prefs::Use(nullptr);
}

void HeadlessWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) runtime.RunFrame(frame);
}

void HeadlessWorld::GameSeconds(double seconds) {
  const double until = Time::time() + seconds;
  while (Time::time() < until) Frames();
}

void HeadlessWorld::RunPast(double time) {
  while (Time::time() <= time) Frames();
}

bool HeadlessWorld::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Frames();
    if (done()) return true;
  }
  return false;
}

void HeadlessWorld::RealSeconds(double seconds) {
  // Rounded because 1.0f / 60 is not exact; half a second then gives 0.5 * 60 + 0.5 = 30.5, cut to
  // 30 frames.
  const double perSecond = std::round(1.0 / frame);
  Frames(static_cast<int>(seconds * perSecond + 0.5));
}

void HeadlessWorld::Seed(uint64_t seed) {
  Rng().Seed(seed);
}

const std::filesystem::path& HeadlessWorld::DataFolder() {
  if (!data_) data_.emplace("sky-data");
  return data_->path();
}

}  // namespace sky::test
