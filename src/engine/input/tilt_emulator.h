#pragma once

#include "platform/math.h"

namespace sky {

// The tilt of a phone held for play, made from keys and sticks. At rest the phone leans back
// half a g (y = -0.5: level flight); steering forward moves y toward 0 (nose down), back toward
// -1 (nose up), sideways moves x within +-kSideLimit. The tilt follows the steering with a
// first-order lag, so a tap is a nudge and a hold is a turn; letting go brings it back to rest.
class TiltEmulator {
 public:
  static constexpr float kRestY = -0.5f;
  static constexpr float kSideLimit = 0.6f;
  static constexpr float kTimeConstant = 0.25f;  // seconds to cover 63% of the way

  // Where the tilt settles for a steering input (x right, y forward, each -1..1).
  static Vec2 Target(Vec2 steer);
  void Update(Vec2 steer, float dt);
  // Jumps there (a scripted session sets the tilt directly).
  void Set(Vec2 tilt) { tilt_ = tilt; }
  Vec2 tilt() const { return tilt_; }

 private:
  Vec2 tilt_{0, kRestY};
};

}  // namespace sky
