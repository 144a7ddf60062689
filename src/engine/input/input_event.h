#pragma once

#include <string>

#include "platform/math.h"

namespace sky {

enum class InputEventType {
  KeyDown,
  KeyUp,
  MouseButtonDown,
  MouseButtonUp,
  MouseMotion,
  MouseWheel,
  GamepadConnected,
  GamepadDisconnected,
  GamepadButtonDown,
  GamepadButtonUp,
  GamepadAxis,
};

// One thing the player did, in terms every front end can produce: the desktop converts its
// window events, scripted sessions and tests make them directly.
//   Keys: the key's name, any case ("Escape", "f1", "Left Shift", "J").
//   Mouse: button 0 left, 1 right, 2 middle; positions in pixels from the bottom-left.
//   Gamepads: `device` tells pads apart; buttons and axes go by the usual controller names
//   ("a", "back", "start", "rightshoulder"; axes "leftx", "lefty", "rightx", "righty" in -1..1
//   with y positive when pushed toward the player, "lefttrigger", "righttrigger" in 0..1).
struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  std::string name;  // key, gamepad button or gamepad axis
  int button = 0;    // mouse button
  int device = 0;    // gamepad
  Vec2 position;     // mouse: where the pointer is
  Vec2 delta;        // mouse motion: how far it moved (y up); wheel: steps (y away from the user)
  float value = 0;   // gamepad axis

  static InputEvent Key(std::string key, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.name = std::move(key);
    return e;
  }
  static InputEvent MouseButton(int button, bool down, Vec2 position) {
    InputEvent e;
    e.type = down ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
    e.button = button;
    e.position = position;
    return e;
  }
  static InputEvent MouseMotion(Vec2 position, Vec2 delta) {
    InputEvent e;
    e.type = InputEventType::MouseMotion;
    e.position = position;
    e.delta = delta;
    return e;
  }
  static InputEvent MouseWheel(float steps) {
    InputEvent e;
    e.type = InputEventType::MouseWheel;
    e.delta = {0, steps};
    return e;
  }
  static InputEvent GamepadConnected(int device, bool connected) {
    InputEvent e;
    e.type = connected ? InputEventType::GamepadConnected : InputEventType::GamepadDisconnected;
    e.device = device;
    return e;
  }
  static InputEvent GamepadButton(int device, std::string button, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::GamepadButtonDown : InputEventType::GamepadButtonUp;
    e.device = device;
    e.name = std::move(button);
    return e;
  }
  static InputEvent GamepadAxis(int device, std::string axis, float value) {
    InputEvent e;
    e.type = InputEventType::GamepadAxis;
    e.device = device;
    e.name = std::move(axis);
    e.value = value;
    return e;
  }
};

}  // namespace sky
