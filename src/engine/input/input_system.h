#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_bindings.h"
#include "engine/input/input_event.h"
#include "engine/input/input_frame.h"
#include "engine/input/tilt_emulator.h"
#include "platform/input.h"

namespace sky {

// The player's input for one runtime: events pushed by the front end (the desktop window, a
// scripted session, a test) are applied at the start of the next frame, giving each frame a
// steady picture: keys and buttons held, gone down and gone up, pointer movement, sticks, the
// emulated tilt and the fire buttons. What game code reads through Input:: comes from here.
//   auto* input = runtime.AddSystem(std::make_unique<InputSystem>(
//       InputBindings::LoadFile(dataDir / InputBindings::kSettingsFile)));
//   input->Push(InputEvent::Key("J", true));
// Scripted sessions reach it through their "input" steps, which the script player turns into
// an override and events.
class InputSystem : public EngineSystem {
 public:
  static constexpr float kMouseAxisScale = 0.1f;     // "Mouse X"/"Mouse Y" per pixel moved
  static constexpr float kStickDeadZone = 0.15f;     // of a gamepad stick's travel
  static constexpr float kPadPressThreshold = 0.5f;  // a trigger counts as held past this
  static constexpr float kMouseSteerDeadZone = 0.08f;
  static constexpr float kMouseStickTravel = 300;   // pixels of movement for a full lean
  static constexpr float kMouseStickReturn = 0.6f;  // seconds to come most of the way back

  InputSystem() : InputSystem(InputBindings::Defaults()) {}
  explicit InputSystem(InputBindings bindings) : bindings_(std::move(bindings)) {}

  // The input system of the current runtime, or null.
  static InputSystem* Find();

  void Push(InputEvent event) { queue_.push_back(std::move(event)); }
  void BeginFrame() override;
  void EndFrame() override { inFrame_ = false; }

  // Keys by name, any case. A key pressed and let go within one frame counts as held for it.
  bool Key(std::string_view name) const;
  bool KeyDown(std::string_view name) const;
  bool KeyUp(std::string_view name) const;
  bool MouseButton(int button) const;
  bool MouseButtonDown(int button) const;
  bool MouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  // "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal", "Vertical"; others are 0 (logged
  // once per name).
  float Axis(std::string_view name) const;
  // The joystick axes: movement keys and stick, or the override.
  Vec2 movement() const;
  Vec3 acceleration() const;
  bool backPressed() const;
  // Back pressed this frame and not taken yet; takes it.
  bool TakeBack();
  // 0 rockets, 1 gun, 2 guided missiles.
  bool FireHeld(int button) const;
  bool ActionHeld(InputAction action) const;
  bool ActionDown(InputAction action) const;
  // A gamepad's button went down this frame ("a", "dpup"), or its axis ("leftx") was pushed past
  // the press threshold this frame toward `direction` (+1 or -1).
  bool PadDown(std::string_view control, int direction = 1) const;
  // The keys and gamepad controls (buttons, and axes pushed past the press threshold) that went
  // down this frame: keys first, then pad controls, each by name once. Mouse buttons are left
  // out. Rebinding a control takes the next of these.
  std::vector<InputSource> SourcesDown() const;
  int gamepadCount() const { return playing_ ? played_.pads : static_cast<int>(pads_.size()); }

  const InputBindings& bindings() const { return bindings_; }
  void SetBindings(InputBindings bindings) { bindings_ = std::move(bindings); }

  // Scripted sessions and the autopilot. Takes effect at once; `back` goes down in the frame
  // under way, or in the next one when called between frames.
  void SetOverride(const InputOverride& o);
  // Hears a back press that comes in during a frame (a scripted session's), once the systems
  // that read the frame's input have run, before the game does: `taker` returns true when it
  // took the press to close what lies over the screen (an ad card).
  void SetBackFirst(std::function<bool()> taker) { backFirst_ = std::move(taker); }
  void ClearOverride() { SetOverride(InputOverride{}); }
  const InputOverride& currentOverride() const { return override_; }

  // This frame's input from the devices, as the rules see it (call after BeginFrame): what a
  // recording keeps.
  InputFrame Capture() const;
  // Where the emulated tilt stands, for a recording to start a playback from.
  Vec2 emulatedTilt() const { return tilt_.tilt(); }
  void SetEmulatedTilt(Vec2 tilt) { tilt_.Set(tilt); }
  // The mouse buttons the bindings give each action.
  MouseActions mouseActions() const;
  // From the next frame on, the devices are not heard: each frame takes `frame` (set it before
  // every frame), with mouse buttons counting for actions as `mouse` binds them. Overrides still
  // take the place of what they set.
  void Play(const InputFrame& frame, const MouseActions& mouse);
  bool playing() const { return playing_; }

  // The screen UI took the pointer (a press on a button or panel): mouse buttons do not count
  // for actions until it lets go.
  void SetPointerCaptured(bool captured) { pointerCaptured_ = captured; }
  bool pointerCaptured() const { return pointerCaptured_; }
  // On-screen touch zones holding a fire button.
  void SetTouchFire(int button, bool held);

 private:
  struct Edges {
    std::set<std::string, std::less<>> held, down, up;
    void BeginFrame() {
      down.clear();
      up.clear();
    }
    void Press(const std::string& name);
    void Release(const std::string& name);
    bool Held(std::string_view name) const { return held.contains(name) || down.contains(name); }
  };
  struct Pad {
    Edges buttons;
    std::map<std::string, float, std::less<>> axes, previousAxes;
    float Axis(std::string_view name) const;
  };

  void Apply(const InputEvent& e);
  Pad& PadOf(int device);
  // The stick of the pad pushed furthest, dead zone applied, y forward (away from the player).
  Vec2 Stick(PadStick stick) const;
  Vec2 Steering() const;
  // With the mouse tilting the gunship: the steering its own stick gives.
  Vec2 MouseSteer() const;
  void MoveMouseStick(float dt);
  bool SourceHeld(const InputSource& s) const;
  bool SourceDown(const InputSource& s) const;
  // The joystick axes the devices give, without an override.
  Vec2 DeviceMovement() const;
  // A recorded frame taking the devices' place.
  void ApplyPlayed();
  // With a recorded frame: the action held or gone down by a mouse button the UI lets count.
  bool PlayedMouse(InputAction action, const std::array<bool, 3>& buttons) const;

  InputBindings bindings_;
  std::vector<InputEvent> queue_;
  Edges keys_;
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  Vec2 mousePosition_;
  Vec2 mouseDelta_;
  Vec2 mouseStick_;
  float wheel_ = 0;
  std::map<int, Pad> pads_;
  TiltEmulator tilt_;
  InputOverride override_;
  bool backPending_ = false;
  bool backThisFrame_ = false;
  bool backTaken_ = false;
  std::function<bool()> backFirst_;
  bool inFrame_ = false;
  bool pointerCaptured_ = false;
  std::array<bool, 3> touchFire_{};
  bool playing_ = false;
  InputFrame played_;
  MouseActions playedMouse_{};
  mutable std::set<std::string, std::less<>> unknownAxes_;
};

}  // namespace sky
