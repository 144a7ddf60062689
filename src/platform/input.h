#pragma once

#include <array>
#include <optional>
#include <string_view>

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

// What the game reads from the player. A desktop maps its keyboard, mouse and gamepad onto
// what the game was designed for: the tilt of a phone, an on-screen joystick, three fire
// buttons held down, the back key and clicks on the screen.
namespace Input {
// The tilt, in g: x sideways (right positive), y forward/back. At rest (held for play) y is
// -0.5; forward moves it toward 0, back toward -1.
Vec3 acceleration();
// The back key (Esc, the gamepad's back button) went down this frame.
bool backPressed();
// The back key went down this frame and nothing has acted on it yet: true once, after which the
// press is taken and this is false for everyone else this frame. What acts on back takes it, so
// one press closes one thing (an ad card before the page under it).
bool TakeBack();
// "Mouse X", "Mouse Y" (pointer movement this frame: pixels x 0.1, the usual mouse-axis
// sensitivity), "Mouse ScrollWheel" (wheel steps), "Horizontal", "Vertical" (the movement keys
// or the left stick, -1..1).
float GetAxis(std::string_view name);
// Keys by name ("escape", "f1", "space", "a"...) and mouse buttons 0, 1, 2.
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
// The pointer in pixels from the bottom-left.
Vec2 mousePosition();
// The three fire buttons of the gunship, held: 0 rockets, 1 gun, 2 guided missiles.
bool FireHeld(int button);
// Takes the devices' place with what is set in `o` (the autopilot flies this way), until the
// next override; clearing it hands everything back to the devices. False when no input service
// runs (nothing is overridden then).
bool SetOverride(const InputOverride& o);
void ClearOverride();
// A test pilot's hands on the keyboard: the key goes down or up as if pressed, seen from the
// next frame, and does what the controls bind to it.
void PressKey(std::string_view name, bool down);
}  // namespace Input

}  // namespace sky
