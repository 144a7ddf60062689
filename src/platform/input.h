#pragma once

#include <string_view>

#include "platform/math.h"

namespace sky {

// What the game reads from the player. A desktop maps its keyboard, mouse and gamepad onto
// what the game was designed for: the tilt of a phone, an on-screen joystick, three fire
// buttons held down, the back key and clicks on the screen.
namespace Input {
// The tilt, in g: x sideways (right positive), y forward/back. At rest (held for play) y is
// -0.5; forward moves it toward 0, back toward -1.
Vec3 acceleration();
// The back key (Esc, the gamepad's back button) went down this frame.
bool backPressed();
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
}  // namespace Input

}  // namespace sky
