#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/runtime.h"
#include "platform/runtime.h"
#include "support/temp_dir.h"

namespace sky::test {

// The world every headless test runs in: a runtime with no window, GL context or sound device,
// the game's random numbers restarted from a fixed seed, fresh stored progress (in memory), a
// data folder of its own on demand, and ways to run it frame by frame, for a stretch of game
// time or until something holds. Fixtures add the engine systems and objects they need.
class HeadlessWorld : public ::testing::Test {
 protected:
  static constexpr uint64_t kSeed = 1;        // the stream a run starts from without --seed
  static constexpr float kFrame = 1.0f / 60;  // the headless game's frame

  explicit HeadlessWorld(uint64_t seed = kSeed, float frame = kFrame);
  ~HeadlessWorld() override;

  // Frames of `frame` seconds (real time) each.
  void Frames(int n = 1);
  // Frames until the game clock has moved on by `seconds`.
  void GameSeconds(double seconds);
  // Frames until the game clock has passed `time`.
  void RunPast(double time);
  // Frames until `done` holds after one, at most `maxFrames`; whether it came to hold.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 60);
  // Real seconds, as the nearest whole number of frames.
  void RealSeconds(double seconds);

  // Restarts the random numbers from `seed`.
  static void Seed(uint64_t seed);
  // A folder of this test's own, made at the first call and removed with the test.
  const std::filesystem::path& DataFolder();

  Runtime runtime;
  float frame;

 private:
  std::optional<TempDir> data_;
};

}  // namespace sky::test
