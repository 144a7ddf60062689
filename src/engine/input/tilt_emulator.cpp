/*
 * Maps steering to a target tilt and eases the current tilt toward it.
 */
#include "engine/input/tilt_emulator.h"

#include <cmath>

namespace sky {

Vec2 TiltEmulator::Target(Vec2 steer) {
  const float x = Mathf::Clamp(steer.x, -1.0f, 1.0f);
  const float y = Mathf::Clamp(steer.y, -1.0f, 1.0f);
  return {x * kSideLimit, kRestY + y * 0.5f};
}

void TiltEmulator::Update(Vec2 steer, float dt) {
  if (dt <= 0) return;
  // Exponential in dt: two 10 ms steps cover as much as one of 20 ms.
  const float k = 1 - std::exp(-dt / kTimeConstant);
  tilt_ += (Target(steer) - tilt_) * k;
}

}  // namespace sky
