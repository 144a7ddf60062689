#pragma once

#include "platform/math.h"

namespace sky::gfx {

enum class ClearMode {
  Sky,        // the environment's sky gradient behind everything
  Color,      // a flat colour
  DepthOnly,  // keep what earlier cameras drew, start a fresh depth buffer
};

// A perspective view of the world. The camera looks along its rotation's forward (+z) axis with
// its up (+y) axis up on screen.
struct Camera {
  Vec3 position{};
  Quat rotation{};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 3000.0f;
  // Part of the window drawn into, as fractions of its size from the bottom-left corner.
  Rect viewport{0, 0, 1, 1};
  ClearMode clear = ClearMode::Sky;
  Color clearColor = Color::black();
};

}  // namespace sky::gfx
