#pragma once

#include <array>
#include <optional>

#include "platform/math.h"

namespace sky {

// What a scripted session or the autopilot sets directly, in place of the player's devices.
// Unset parts leave the devices in charge.
struct InputOverride {
  std::optional<Vec2> tilt;      // Input::acceleration() x and y
  std::optional<Vec2> joystick;  // the "Horizontal" and "Vertical" axes, and so the joystick
  std::array<std::optional<bool>, 3> fire;  // by Input::FireHeld index
  bool back = false;                        // the back key goes down once, in the next frame
};

}  // namespace sky
