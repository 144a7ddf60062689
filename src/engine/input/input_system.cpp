/*
 * Turns queued input events, or a recorded frame standing in for them, into one steady picture per
 * frame and answers the game's queries from it. Push only queues; BeginFrame clears the previous
 * frame's edges, applies the queue in order, then moves the mouse stick and the emulated tilt,
 * which read what the events left. Queries go from actions to their bound sources and on to the
 * key, mouse and pad state, with overrides taking precedence where they are set. During playback
 * the recorded masks and pad edges are consulted in place of the bindings. The Input functions at
 * the end forward to the current runtime's system and give neutral answers when there is none.
 */
#include "engine/input/input_system.h"

#include <cctype>
#include <cmath>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace sky {
namespace {

// Key and pad names are stored in lower case, so queries by name pass through here too. The cast
// to unsigned char matters because tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Any button other than 0 and 1 maps to missiles, so FireHeld checks the range before it asks.
InputAction FireAction(int button) {
  switch (button) {
    case 0:
      return InputAction::Rockets;
    case 1:
      return InputAction::Gun;
    default:
      return InputAction::Missiles;
  }
}

// As numbers, two opposite keys can be subtracted: both held give 1 - 1 = 0.
float Held(bool b) {
  return b ? 1.0f : 0.0f;
}

}  // namespace

// The insert succeeds only for a name not yet held, so repeated key-down events during a hold make
// no new down edge.
void InputSystem::Edges::Press(const std::string& name) {
  if (held.insert(name).second) down.insert(name);
}

// A release without a recorded press gives no up edge. The down edge is left in place, which is
// how a tap within one frame still reads as held.
void InputSystem::Edges::Release(const std::string& name) {
  if (held.erase(name)) up.insert(name);
}

// Looks up without inserting: an axis that has not reported yet reads 0.
float InputSystem::Pad::Axis(std::string_view name) const {
  auto it = axes.find(name);
  return it == axes.end() ? 0.0f : it->second;
}

InputSystem* InputSystem::Find() {
  return Runtime::HasCurrent() ? Runtime::Current().System<InputSystem>() : nullptr;
}

// The order matters: edges and deltas are cleared before the new events add to them, and the tilt
// comes last because its steering depends on those events.
void InputSystem::BeginFrame() {
  inFrame_ = true;
  keys_.BeginFrame();
  mouseDown_ = {};
  mouseUp_ = {};
  mouseDelta_ = {};
  wheel_ = 0;
  for (auto& [device, pad] : pads_) {
    pad.buttons.BeginFrame();
    // Kept from before this frame's events, so that crossing the press threshold can be told from
    // staying past it.
    pad.previousAxes = pad.axes;
  }
  // A back press requested between frames becomes visible now, for this one frame.
  backThisFrame_ = backPending_;
  backPending_ = false;
  backTaken_ = false;
  if (playing_) {
    ApplyPlayed();
    return;
  }
  for (const InputEvent& e : queue_) Apply(e);
  queue_.clear();
  // Needs the mouse movement just gathered, and has to run before Steering() reads the stick.
  MoveMouseStick(Time::unscaledDeltaTime());
  // An override is written into the emulator as well, so once it is cleared the tilt eases away
  // from that value instead of jumping.
  if (override_.tilt)
    tilt_.Set(*override_.tilt);
  else
    tilt_.Update(Steering(), Time::unscaledDeltaTime());
}

// Fills the same key and mouse state the events would have filled, so the plain queries need no
// playback case of their own. Pad edges and action masks stay in played_ and are read from there.
void InputSystem::ApplyPlayed() {
  // The devices go unheard; what they say is dropped rather than heard later.
  queue_.clear();
  const InputFrame& f = played_;
  keys_.held = {f.keysHeld.begin(), f.keysHeld.end()};
  keys_.down = {f.keysDown.begin(), f.keysDown.end()};
  keys_.up = {f.keysUp.begin(), f.keysUp.end()};
  mouseHeld_ = f.mouseHeld;
  mouseDown_ = f.mouseDown;
  mouseUp_ = f.mouseUp;
  mousePosition_ = f.mousePosition;
  mouseDelta_ = f.mouseDelta;
  wheel_ = f.wheel;
  // Keeps a back press that an override asked for between frames alongside the recorded one.
  backThisFrame_ = backThisFrame_ || f.back;
  // The recording holds the steering and not the tilt, so the same tilt comes out only from the
  // same starting tilt and frame times.
  if (override_.tilt)
    tilt_.Set(*override_.tilt);
  else
    tilt_.Update(f.steer, Time::unscaledDeltaTime());
}

// During playback the recorded frame is handed back unchanged, so capturing a playback gives the
// same input again.
InputFrame InputSystem::Capture() const {
  if (playing_) return played_;
  InputFrame f;
  f.steer = Steering();
  f.movement = DeviceMovement();
  for (int a = 0; a < static_cast<int>(InputAction::kCount); ++a) {
    for (const InputSource& s : bindings_.sources(static_cast<InputAction>(a))) {
      // Mouse buttons are stored raw and matched to actions at playback by PlayedMouse, since
      // whether they count depends on the pointer being captured.
      if (s.kind == InputSource::Kind::Mouse) continue;
      // One bit per action: action 3 sets 0x0008. The 16-bit masks have room for actions 0 to 15.
      if (SourceHeld(s)) f.held |= static_cast<uint16_t>(1u << a);
      if (SourceDown(s)) f.down |= static_cast<uint16_t>(1u << a);
    }
  }
  // Holds only the back press from outside the bindings; one made through a bound key or pad
  // control is already in the down mask.
  f.back = backThisFrame_;
  f.mouseHeld = mouseHeld_;
  f.mouseDown = mouseDown_;
  f.mouseUp = mouseUp_;
  f.mousePosition = mousePosition_;
  f.mouseDelta = mouseDelta_;
  f.wheel = wheel_;
  f.keysHeld = {keys_.held.begin(), keys_.held.end()};
  f.keysDown = {keys_.down.begin(), keys_.down.end()};
  f.keysUp = {keys_.up.begin(), keys_.up.end()};
  f.pads = gamepadCount();
  // A set merges the pads and sorts the names, so the same control pressed on two pads is recorded
  // once.
  std::set<std::string> pads;
  for (const auto& [device, pad] : pads_) {
    pads.insert(pad.buttons.down.begin(), pad.buttons.down.end());
    for (const auto& [axis, value] : pad.axes) {
      auto before = pad.previousAxes.find(axis);
      const float was = before == pad.previousAxes.end() ? 0.0f : before->second;
      // An axis going from 0.4 to 0.6 records "leftx+", and one going from -0.2 to -0.7 records
      // "leftx-". Staying at 0.6 records nothing more.
      if (value > kPadPressThreshold && was <= kPadPressThreshold) pads.insert(axis + "+");
      if (-value > kPadPressThreshold && -was <= kPadPressThreshold) pads.insert(axis + "-");
    }
  }
  f.padsDown = {pads.begin(), pads.end()};
  return f;
}

// An action bound to the left and middle buttons gets 1 | 4 = 5. Buttons outside 0 to 2 are
// skipped, as the mask and the button arrays cover three.
MouseActions InputSystem::mouseActions() const {
  MouseActions out{};
  for (int a = 0; a < static_cast<int>(InputAction::kCount); ++a)
    for (const InputSource& s : bindings_.sources(static_cast<InputAction>(a)))
      if (s.kind == InputSource::Kind::Mouse && s.button >= 0 && s.button < 3)
        out[static_cast<size_t>(a)] |= static_cast<uint8_t>(1u << s.button);
  return out;
}

// Only stores the frame; BeginFrame copies its keys and mouse into the live state, so call this
// before the frame it belongs to.
void InputSystem::Play(const InputFrame& frame, const MouseActions& mouse) {
  playing_ = true;
  played_ = frame;
  playedMouse_ = mouse;
}

// Pointer capture is the current one, not a recorded one. With bound = 5, the left or the middle
// button is enough, while the right one does nothing.
bool InputSystem::PlayedMouse(InputAction action, const std::array<bool, 3>& buttons) const {
  if (pointerCaptured_) return false;
  const uint8_t bound = playedMouse_[static_cast<size_t>(action)];
  for (int b = 0; b < 3; ++b)
    if ((bound & (1u << b)) && buttons[static_cast<size_t>(b)]) return true;
  return false;
}

void InputSystem::Apply(const InputEvent& e) {
  // Guards the three-element arrays. An event for another button still moves the pointer but
  // changes no button state.
  const bool mouseButton = e.button >= 0 && e.button < 3;
  switch (e.type) {
    case InputEventType::KeyDown:
      keys_.Press(Lower(e.name));
      break;
    case InputEventType::KeyUp:
      keys_.Release(Lower(e.name));
      break;
    case InputEventType::MouseButtonDown:
      mousePosition_ = e.position;
      // Same rule as Edges::Press: a repeated down event for a held button makes no second edge.
      if (mouseButton && !mouseHeld_[e.button]) {
        mouseHeld_[e.button] = true;
        mouseDown_[e.button] = true;
      }
      break;
    case InputEventType::MouseButtonUp:
      mousePosition_ = e.position;
      if (mouseButton && mouseHeld_[e.button]) {
        mouseHeld_[e.button] = false;
        mouseUp_[e.button] = true;
      }
      break;
    case InputEventType::MouseMotion:
      mousePosition_ = e.position;
      // Several motion events can arrive in one frame, so they add up; the position just takes the
      // latest.
      mouseDelta_ += e.delta;
      break;
    case InputEventType::MouseWheel:
      wheel_ += e.delta.y;
      break;
    case InputEventType::GamepadConnected:
      if (!pads_.contains(e.device)) Log("gamepad " + std::to_string(e.device) + " connected");
      // Creates the pad's entry, so it counts as connected before it has sent a button or axis.
      PadOf(e.device);
      break;
    case InputEventType::GamepadDisconnected:
      // Erasing drops the pad's held buttons and axes with it, so nothing stays stuck down, and no
      // up edges are made.
      if (pads_.erase(e.device)) Log("gamepad " + std::to_string(e.device) + " disconnected");
      break;
    case InputEventType::GamepadButtonDown:
      PadOf(e.device).buttons.Press(Lower(e.name));
      break;
    case InputEventType::GamepadButtonUp:
      PadOf(e.device).buttons.Release(Lower(e.name));
      break;
    case InputEventType::GamepadAxis:
      // The last value in a frame wins: an axis pushed past the threshold and back between two
      // frames leaves no press.
      PadOf(e.device).axes[Lower(e.name)] = e.value;
      break;
  }
}

// Adds an empty pad for an unknown device number, so button and axis events work even without a
// connect event first.
InputSystem::Pad& InputSystem::PadOf(int device) {
  return pads_[device];
}

bool InputSystem::Key(std::string_view name) const {
  return keys_.Held(Lower(name));
}
bool InputSystem::KeyDown(std::string_view name) const {
  return keys_.down.contains(Lower(name));
}
bool InputSystem::KeyUp(std::string_view name) const {
  return keys_.up.contains(Lower(name));
}
// Counting the down edge keeps a click made and released within one frame visible as held, as
// Edges::Held does for keys.
bool InputSystem::MouseButton(int button) const {
  return button >= 0 && button < 3 && (mouseHeld_[button] || mouseDown_[button]);
}
bool InputSystem::MouseButtonDown(int button) const {
  return button >= 0 && button < 3 && mouseDown_[button];
}
bool InputSystem::MouseButtonUp(int button) const {
  return button >= 0 && button < 3 && mouseUp_[button];
}

float InputSystem::Axis(std::string_view name) const {
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return wheel_;
  // Goes through movement(), so an override or a recorded frame shows up in these axes too.
  if (name == "Horizontal") return movement().x;
  if (name == "Vertical") return movement().y;
  // The set remembers names already reported, so a query repeated each frame logs a single error.
  if (unknownAxes_.insert(std::string(name)).second)
    LogError("Input: there is no axis \"" + std::string(name) + "\"");
  return 0;
}

// Travel past the dead zone is stretched back to the full range: 0.15 gives 0, 0.575 gives 0.425 /
// 0.85 = 0.5, and 1 gives 1. This avoids a jump at the edge of the zone.
Vec2 InputSystem::Stick(PadStick stick) const {
  if (stick == PadStick::None) return {};
  const char* xName = stick == PadStick::Left ? "leftx" : "rightx";
  const char* yName = stick == PadStick::Left ? "lefty" : "righty";
  // Each axis on its own: a stick pushed fully forward and a little sideways is fully forward.
  auto shape = [](float v) {
    const float beyond = Mathf::Abs(v) - kStickDeadZone;
    return beyond <= 0 ? 0.0f : Mathf::Sign(v) * Mathf::Min(1.0f, beyond / (1 - kStickDeadZone));
  };
  Vec2 best;
  for (const auto& [device, pad] : pads_) {
    // Pads report y positive toward the player, so it is negated to make forward positive.
    const Vec2 v{shape(pad.Axis(xName)), -shape(pad.Axis(yName))};
    if (SqrLength(v) > SqrLength(best)) best = v;
  }
  return best;
}

// Keys, stick and mouse add up, then are scaled, then clamped. At tiltPercent 50 a key alone gives
// 0.5, and a key with a full stick gives 2 * 0.5 = 1.
Vec2 InputSystem::Steering() const {
  const Vec2 stick = Stick(bindings_.tiltStick);
  const Handling& h = bindings_.handling;
  Vec2 steer{
      Held(ActionHeld(InputAction::TiltRight)) - Held(ActionHeld(InputAction::TiltLeft)) + stick.x,
      Held(ActionHeld(InputAction::TiltForward)) - Held(ActionHeld(InputAction::TiltBack)) +
          stick.y};
  if (h.mouseTilts) steer += MouseSteer();
  if (h.invertNose) steer.y = -steer.y;
  const float scale = h.tiltPercent / 100.0f;
  return {Mathf::Clamp(steer.x * scale, -1.0f, 1.0f), Mathf::Clamp(steer.y * scale, -1.0f, 1.0f)};
}

// The returning stick decays without quite reaching the middle; cutting small values to 0 lets the
// steering really come to rest.
Vec2 InputSystem::MouseSteer() const {
  auto axis = [](float v) { return Mathf::Abs(v) < kMouseSteerDeadZone ? 0.0f : v; };
  return {axis(mouseStick_.x), axis(mouseStick_.y)};
}

void InputSystem::MoveMouseStick(float dt) {
  // The mouse pushes a stick of its own: moved, it leans toward the movement; left alone, it
  // comes back to the middle.
  mouseStick_ += mouseDelta_ / kMouseStickTravel;
  // Clamped before the decay, so a 900-pixel flick counts as a lean of 1, not 3, and returns no
  // later than a 300-pixel one.
  mouseStick_ = {Mathf::Clamp(mouseStick_.x, -1.0f, 1.0f),
                 Mathf::Clamp(mouseStick_.y, -1.0f, 1.0f)};
  // Exponential in dt, so the return does not depend on the frame rate: after 0.6 seconds about
  // 37% of the lean is left.
  if (dt > 0) mouseStick_ *= std::exp(-dt / kMouseStickReturn);
}

// An override beats the recorded frame, which beats the devices. Recorded values already include
// the stick scale and are not scaled again.
Vec2 InputSystem::movement() const {
  if (override_.joystick) return *override_.joystick;
  if (playing_) return played_.movement;
  return DeviceMovement();
}

Vec2 InputSystem::DeviceMovement() const {
  const Vec2 stick = Stick(bindings_.moveStick);
  const float scale = bindings_.handling.stickPercent / 100.0f;
  const float x = (Held(ActionHeld(InputAction::MoveRight)) -
                   Held(ActionHeld(InputAction::MoveLeft)) + stick.x) *
                  scale;
  const float y =
      (Held(ActionHeld(InputAction::MoveUp)) - Held(ActionHeld(InputAction::MoveDown)) + stick.y) *
      scale;
  return {Mathf::Clamp(x, -1.0f, 1.0f), Mathf::Clamp(y, -1.0f, 1.0f)};
}

// Completes x and y to a vector of length 1: at rest, (0, -0.5) gives z = -0.866. An override
// longer than 1 would make the root's argument negative, so it is held at 0. The override is read
// directly and so works before the next BeginFrame.
Vec3 InputSystem::acceleration() const {
  const Vec2 t = override_.tilt ? *override_.tilt : tilt_.tilt();
  // The rest of gravity falls on the phone's face, turned away from the player.
  const float z = -std::sqrt(Mathf::Max(0.0f, 1 - t.x * t.x - t.y * t.y));
  return {t.x, t.y, z};
}

bool InputSystem::backPressed() const {
  return backThisFrame_ || ActionDown(InputAction::Back);
}

// Only the first caller in a frame gets true. backPressed() goes on reporting the press after it
// was taken.
bool InputSystem::TakeBack() {
  if (backTaken_ || !backPressed()) return false;
  backTaken_ = true;
  return true;
}

bool InputSystem::FireHeld(int button) const {
  if (button < 0 || button > 2) return false;
  // A set override decides alone: false keeps the gun silent even while its key or touch zone is
  // held.
  if (override_.fire[button]) return *override_.fire[button];
  return touchFire_[button] || ActionHeld(FireAction(button));
}

bool InputSystem::SourceHeld(const InputSource& s) const {
  switch (s.kind) {
    case InputSource::Kind::Key:
      // Compared as it stands, without Lower(), so bindings must carry key and pad names in lower
      // case.
      return keys_.Held(s.name);
    case InputSource::Kind::Mouse:
      return !pointerCaptured_ && MouseButton(s.button);
    case InputSource::Kind::Pad:
      // The name is tried both as a button and as an axis, on each pad. Only the positive side of
      // an axis counts, as triggers report 0 to 1.
      for (const auto& [device, pad] : pads_)
        if (pad.buttons.Held(s.name) || pad.Axis(s.name) > kPadPressThreshold) return true;
      return false;
  }
  return false;
}

bool InputSystem::SourceDown(const InputSource& s) const {
  switch (s.kind) {
    case InputSource::Kind::Key:
      return keys_.down.contains(s.name);
    case InputSource::Kind::Mouse:
      return !pointerCaptured_ && MouseButtonDown(s.button);
    case InputSource::Kind::Pad:
      for (const auto& [device, pad] : pads_) {
        if (pad.buttons.down.contains(s.name)) return true;
        auto before = pad.previousAxes.find(s.name);
        // An axis with no earlier value counts as having been at 0, so a first report of 0.8 is a
        // press.
        const float was = before == pad.previousAxes.end() ? 0.0f : before->second;
        if (pad.Axis(s.name) > kPadPressThreshold && was <= kPadPressThreshold) return true;
      }
      return false;
  }
  return false;
}

// Playback takes pad controls from the recorded list: "leftx+" becomes "leftx", while "leftx-" is
// dropped because a bound axis counts only on its positive side.
std::vector<InputSource> InputSystem::SourcesDown() const {
  std::vector<InputSource> out;
  if (playing_) {
    for (const std::string& key : keys_.down) out.push_back({InputSource::Kind::Key, key, 0});
    for (const std::string& control : played_.padsDown)
      if (!control.ends_with('-'))
        out.push_back({InputSource::Kind::Pad,
                       control.ends_with('+') ? control.substr(0, control.size() - 1) : control,
                       0});
    return out;
  }
  for (const std::string& key : keys_.down) out.push_back({InputSource::Kind::Key, key, 0});
  std::set<std::string, std::less<>> pad;
  for (const auto& [device, p] : pads_) {
    pad.insert(p.buttons.down.begin(), p.buttons.down.end());
    for (const auto& [axis, value] : p.axes) {
      auto before = p.previousAxes.find(axis);
      const float was = before == p.previousAxes.end() ? 0.0f : before->second;
      if (value > kPadPressThreshold && was <= kPadPressThreshold) pad.insert(axis);
    }
  }
  for (const std::string& control : pad) out.push_back({InputSource::Kind::Pad, control, 0});
  return out;
}

// Multiplying by the direction lets one comparison serve both sides: with -1, a move from -0.2 to
// -0.7 is tested as 0.2 to 0.7. Recorded names carry the side as a suffix, while buttons have
// none.
bool InputSystem::PadDown(std::string_view control, int direction) const {
  if (playing_) {
    const std::string axis = std::string(control) + (direction < 0 ? "-" : "+");
    for (const std::string& c : played_.padsDown)
      if (c == control || c == axis) return true;
    return false;
  }
  for (const auto& [device, pad] : pads_) {
    if (pad.buttons.down.contains(control)) return true;
    auto before = pad.previousAxes.find(control);
    const float was = before == pad.previousAxes.end() ? 0.0f : before->second * direction;
    if (pad.Axis(control) * direction > kPadPressThreshold && was <= kPadPressThreshold)
      return true;
  }
  return false;
}

// The recorded mask covers keys and pads, and PlayedMouse adds the mouse. Held or down is passed
// for each button, to match what MouseButton() answers live.
bool InputSystem::ActionHeld(InputAction action) const {
  if (playing_)
    return (played_.held & (1u << static_cast<int>(action))) ||
           PlayedMouse(action, {mouseHeld_[0] || mouseDown_[0], mouseHeld_[1] || mouseDown_[1],
                                mouseHeld_[2] || mouseDown_[2]});
  for (const InputSource& s : bindings_.sources(action))
    if (SourceHeld(s)) return true;
  return false;
}

bool InputSystem::ActionDown(InputAction action) const {
  if (playing_)
    return (played_.down & (1u << static_cast<int>(action))) || PlayedMouse(action, mouseDown_);
  for (const InputSource& s : bindings_.sources(action))
    if (SourceDown(s)) return true;
  return false;
}

// Replaces the whole override, so parts left unset return to the devices. The back request is used
// up here and cleared, and a later ClearOverride does not withdraw it.
void InputSystem::SetOverride(const InputOverride& o) {
  override_ = o;
  if (o.back && !inFrame_) backPending_ = true;
  if (o.back && inFrame_) {
    backThisFrame_ = true;
    // The taker is asked only if the press is still free; when it accepts, TakeBack() returns
    // false for the rest of the frame.
    if (!backTaken_ && backFirst_ && backFirst_()) backTaken_ = true;
  }
  override_.back = false;
}

// Stays as set across frames until the caller changes it; BeginFrame does not reset it.
void InputSystem::SetTouchFire(int button, bool held) {
  if (button >= 0 && button < 3) touchFire_[button] = held;
}

// ---- What game code reads through platform/input.h -------------------------------------

namespace Input {
// Without an input system the phone seems to lie at rest: (0, -0.5, -0.866).
Vec3 acceleration() {
  if (auto* in = InputSystem::Find()) return in->acceleration();
  return {0, TiltEmulator::kRestY, -std::sqrt(1 - TiltEmulator::kRestY * TiltEmulator::kRestY)};
}
bool backPressed() {
  auto* in = InputSystem::Find();
  return in && in->backPressed();
}
bool TakeBack() {
  auto* in = InputSystem::Find();
  return in && in->TakeBack();
}
// The key is only queued, so GetKey sees it after the next BeginFrame, not straight after this
// call.
void PressKey(std::string_view name, bool down) {
  if (auto* in = InputSystem::Find()) in->Push(InputEvent::Key(std::string(name), down));
}
float GetAxis(std::string_view name) {
  auto* in = InputSystem::Find();
  return in ? in->Axis(name) : 0.0f;
}
bool GetKey(std::string_view name) {
  auto* in = InputSystem::Find();
  return in && in->Key(name);
}
bool GetKeyDown(std::string_view name) {
  auto* in = InputSystem::Find();
  return in && in->KeyDown(name);
}
bool GetKeyUp(std::string_view name) {
  auto* in = InputSystem::Find();
  return in && in->KeyUp(name);
}
bool GetMouseButton(int button) {
  auto* in = InputSystem::Find();
  return in && in->MouseButton(button);
}
bool GetMouseButtonDown(int button) {
  auto* in = InputSystem::Find();
  return in && in->MouseButtonDown(button);
}
bool GetMouseButtonUp(int button) {
  auto* in = InputSystem::Find();
  return in && in->MouseButtonUp(button);
}
Vec2 mousePosition() {
  auto* in = InputSystem::Find();
  return in ? in->mousePosition() : Vec2{};
}
bool FireHeld(int button) {
  auto* in = InputSystem::Find();
  return in && in->FireHeld(button);
}
// False tells the caller there is no input system and nothing was set.
bool SetOverride(const InputOverride& o) {
  auto* in = InputSystem::Find();
  if (!in) return false;
  in->SetOverride(o);
  return true;
}
void ClearOverride() {
  if (auto* in = InputSystem::Find()) in->ClearOverride();
}
}  // namespace Input

}  // namespace sky
