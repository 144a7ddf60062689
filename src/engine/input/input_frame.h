#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace sky {

// One frame of the player's input as the game's rules see it, with the bindings and the
// handling settings already applied: a recording keeps these and a playback hands them back in
// place of the devices. What the autopilot or a script sets directly (an override) is not part
// of it, nor are the fire buttons that on-screen controls hold, which follow from the pointer.
struct InputFrame {
  // The steering the devices give (keys, sticks, the mouse), each axis -1..1: the emulated
  // tilt follows it.
  Vec2 steer;
  Vec2 movement;  // the joystick axes of the devices
  // By InputAction: held, and gone down this frame, by a key or a gamepad control. Mouse buttons
  // count for actions through `mouseActions` below, as the screen UI lets them.
  uint16_t held = 0;
  uint16_t down = 0;
  bool back = false;  // the back key went down this frame outside the bindings
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  Vec2 mousePosition;
  Vec2 mouseDelta;
  float wheel = 0;
  std::vector<std::string> keysHeld, keysDown, keysUp;  // key names, sorted
  int pads = 0;
  // Gamepad controls gone down this frame: buttons by name, axes pushed past the press
  // threshold as "leftx+" or "leftx-".
  std::vector<std::string> padsDown;

  bool operator==(const InputFrame&) const = default;
};

// Which mouse buttons each InputAction is bound to (bit 0 left, 1 right, 2 middle).
using MouseActions = std::array<uint8_t, 16>;

}  // namespace sky
