#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/window_event.h"
#include "engine/input/input_event.h"

namespace sky {

// Turns what the player did at the window into what the input system takes: keys by SDL's
// names (a held key repeating does not count again), mouse buttons from SDL's numbering
// (1 left, 3 right, 2 middle) to the game's (0 left, 1 right, 2 middle; others are dropped),
// the pointer in pixels from the bottom-left as the window reports it, wheel steps, gamepads
// coming and going, their buttons and axes. Window changes and typed text are not input.
// When the window loses the focus, keys and buttons still held are let go, since their
// releases will go to another window.
class WindowInput {
 public:
  // Appends the input `event` means (none, one, or the releases of a lost focus) to `out`.
  void Translate(const gfx::WindowEvent& event, std::vector<InputEvent>& out);

 private:
  std::set<std::string> keysHeld_;
  std::array<bool, 3> buttonsHeld_{};
  Vec2 pointer_;
};

}  // namespace sky
