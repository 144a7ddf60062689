/*
 * Maps window events to input events one at a time while remembering what is down. The held keys,
 * held buttons and last pointer position are kept so that a lost focus can be answered with
 * matching releases; gamepad state is not tracked.
 */
#include "engine/desktop/window_input.h"

#include <optional>

namespace sky {
namespace {

// SDL's mouse buttons, from 1: left, middle, right.
std::optional<int> GameButton(int sdlButton) {
  switch (sdlButton) {
    case 1:
      return 0;
    case 3:
      return 1;
    case 2:
      return 2;
    default:
      return std::nullopt;
  }
}

}  // namespace

void WindowInput::Translate(const gfx::WindowEvent& e, std::vector<InputEvent>& out) {
  using gfx::WindowEventType;
  switch (e.type) {
    case WindowEventType::KeyDown:
      if (e.repeat) return;
      keysHeld_.insert(e.name);
      out.push_back(InputEvent::Key(e.name, true));
      return;
    case WindowEventType::KeyUp:
      keysHeld_.erase(e.name);
      // Passed on even when the key is not in keysHeld_, as after a lost focus; the erase then
      // does nothing.
      out.push_back(InputEvent::Key(e.name, false));
      return;
    case WindowEventType::MouseButtonDown:
    case WindowEventType::MouseButtonUp: {
      const auto button = GameButton(e.code);
      if (!button) return;
      const bool down = e.type == WindowEventType::MouseButtonDown;
      // GameButton gives 0, 1 or 2, so the index stays inside the three entries.
      buttonsHeld_[*button] = down;
      pointer_ = {e.x, e.y};
      out.push_back(InputEvent::MouseButton(*button, down, pointer_));
      return;
    }
    case WindowEventType::MouseMotion:
      pointer_ = {e.x, e.y};
      out.push_back(InputEvent::MouseMotion(pointer_, {e.dx, e.dy}));
      return;
    case WindowEventType::MouseWheel:
      // Here y holds the wheel steps, so pointer_ must not take it.
      out.push_back(InputEvent::MouseWheel(e.y));
      return;
    case WindowEventType::FocusLost:
      // With W and the left button down this appends two releases, the key first; the button's
      // carries the last known pointer position.
      for (const std::string& key : keysHeld_) out.push_back(InputEvent::Key(key, false));
      keysHeld_.clear();
      for (int b = 0; b < static_cast<int>(buttonsHeld_.size()); ++b)
        if (buttonsHeld_[b]) out.push_back(InputEvent::MouseButton(b, false, pointer_));
      // Cleared so that a second lost focus does not release them again.
      buttonsHeld_ = {};
      return;
    case WindowEventType::GamepadAdded:
    case WindowEventType::GamepadRemoved:
      out.push_back(
          InputEvent::GamepadConnected(e.device, e.type == WindowEventType::GamepadAdded));
      return;
    case WindowEventType::GamepadButtonDown:
    case WindowEventType::GamepadButtonUp:
      out.push_back(InputEvent::GamepadButton(e.device, e.name,
                                              e.type == WindowEventType::GamepadButtonDown));
      return;
    case WindowEventType::GamepadAxis:
      out.push_back(InputEvent::GamepadAxis(e.device, e.name, e.value));
      return;
    default:
      return;
  }
}

}  // namespace sky
