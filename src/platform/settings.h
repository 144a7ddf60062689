#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// A window size in pixels.
struct Resolution {
  int width = 0;
  int height = 0;
  bool operator==(const Resolution&) const = default;
};

// Something the player does with a control, as the settings page lists it.
struct ControlAction {
  std::string id;       // "gun", "tilt_left": what BeginRebind takes
  std::string label;    // "Gun", "Turn left"
  std::string binding;  // "j, mouse left, pad righttrigger"; empty when nothing is bound
};

// The player's settings, kept in the settings file (settings.json in the data folder) apart
// from the progress: volumes, the display and the controls. Every change is applied at once and
// saved. Without the engine's settings service (a bare test world) reads give the defaults and
// changes do nothing.
namespace Settings {

// Volumes in percent, 0..100; changes are clamped into that range.
int masterVolume();
void SetMasterVolume(int percent);
int effectsVolume();
void SetEffectsVolume(int percent);
int musicVolume();
void SetMusicVolume(int percent);

// The game's window. A run without one (headless) has no display: displayAvailable() is false,
// fullscreen() false, the lists empty, and changes do nothing.
bool displayAvailable();
bool fullscreen();
void SetFullscreen(bool on);
// The sizes the window may take, smallest first.
std::vector<Resolution> resolutions();
// The window's size when it is not full screen.
Resolution resolution();
void SetResolution(Resolution size);
// Vertical sync on or off ("window.vsync"); off without a display, or where the display cannot
// sync.
bool vsync();
void SetVsync(bool on);
// The most frames a second the game draws ("window.frame_cap"), one of kFrameCaps; 0 until the
// player picks one: then the game's own target (60) caps it. Vertical sync may hold it lower.
inline constexpr int kFrameCaps[] = {30, 60, 120, 144, 240};
int frameCap();
void SetFrameCap(int fps);

// How the keys, sticks and mouse fly the gunship. The scales are whole per cent, 25..200, of
// how far the keys and the tilt stick steer and of how hard the movement keys and stick push
// (what reaches the flight rules stays within -1..1); the nose controls may be swapped; the
// mouse either drags the on-screen joystick or tilts the gunship as it moves. Kept with the
// controls ("input.tilt_scale", "input.stick_scale", "input.invert_nose", "input.mouse_steer").
struct HandlingOptions {
  int tiltPercent = 100;
  int stickPercent = 100;
  bool invertNose = false;
  bool mouseTilts = false;
};
HandlingOptions handling();
// Out-of-range scales are brought into range.
void SetHandling(const HandlingOptions& options);

// Less movement on the screen: no camera shake and no blinking or flashing overlays. Kept as
// "view.reduce_motion" (0 or 1).
bool reduceMotion();
void SetReduceMotion(bool on);

// How much of the window's resolution the 3D view is drawn at, in per cent, 50..100 (100, the
// default: all of it); the screen's panels and text stay at full size. For slow machines. Kept
// as "view.render_scale"; out-of-range values are brought into range.
int renderScale();
void SetRenderScale(int percent);

// Every action the controls drive, in the order the settings page shows them.
std::vector<ControlAction> actions();
// A binding as the settings page and the controls help show it: "j, mouse left, pad
// righttrigger" as "J / Mouse left / Pad RT"; "None" when nothing is bound.
std::string ShownBinding(std::string_view binding);
// The next key or gamepad button pressed (from the next frame on) becomes the action's key or
// gamepad binding, in place of the ones of the same kind it had; the mouse buttons it has stay.
// A control another action has is not taken before the player agrees (see rebindConflict).
// Escape cancels and stays bound where it was. False, and nothing waits, when the id names no action.
bool BeginRebind(std::string_view action);
bool rebinding();
// The id of the action waiting for a control, or empty.
std::string rebindingAction();
void CancelRebind();
// A control pressed for a rebind that another action has: the rebind waits for the player to
// say whether the action takes it ("Rockets" takes "W" from "Fly forward").
struct RebindConflict {
  std::string action;   // "rockets"
  std::string label;    // "Rockets"
  std::string control;  // "W"
  std::string holder;   // "Fly forward"
};
std::optional<RebindConflict> rebindConflict();
// Takes the control from the other action for the waiting one; CancelRebind keeps it there.
void ConfirmRebind();
// Every action back to its default controls.
void ResetBindings();

}  // namespace Settings

}  // namespace sky
