#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class PrefsStore;

// What the player can do with the keyboard, mouse and gamepads.
enum class InputAction {
  Gun,
  Rockets,
  Missiles,
  Back,
  Help,
  TiltForward,  // nose down
  TiltBack,     // nose up
  TiltLeft,
  TiltRight,
  MoveUp,  // the on-screen joystick
  MoveDown,
  MoveLeft,
  MoveRight,
  kCount
};

// One key, mouse button or gamepad control bound to an action.
struct InputSource {
  enum class Kind { Key, Mouse, Pad };
  Kind kind = Kind::Key;
  std::string name;  // key or gamepad control (a button, or an axis counted as held past half)
  int button = 0;    // mouse: 0 left, 1 right, 2 middle
  bool operator==(const InputSource&) const = default;
};

// Which gamepad stick drives the tilt and which the on-screen joystick.
enum class PadStick { None, Left, Right };

// How the keys, sticks and mouse fly the gunship, kept with the controls: a scale on the steering
// that makes the emulated tilt and on the joystick's push (each result stays within -1..1), the
// nose controls swapped, and whether the mouse drags the on-screen joystick (its position on the
// screen does nothing) or tilts the gunship (its offset from the middle of the screen steers).
struct Handling {
  static constexpr int kMinPercent = 25, kMaxPercent = 200;
  int tiltPercent = 100;    // "input.tilt_scale"
  int stickPercent = 100;   // "input.stick_scale"
  bool invertNose = false;  // "input.invert_nose": 0 or 1
  bool mouseTilts = false;  // "input.mouse_steer": "joystick" or "tilt"
  bool operator==(const Handling&) const = default;
};

// The controls, as kept in the settings file (settings.json in the data folder): one entry per
// action, a comma-separated list such as "input.gun": "j, mouse left, pad righttrigger", and the
// sticks as "input.tilt_stick": "right". Missing entries keep their default.
class InputBindings {
 public:
  static constexpr const char* kSettingsFile = "settings.json";

  // J K L and the mouse for the weapons, the arrows for the tilt, WASD for the joystick, Escape
  // to go back, F1 for the controls help; the right stick tilts, the left stick steers.
  static InputBindings Defaults();
  // Entries that cannot be read keep their default, each with a log line.
  static InputBindings FromSettings(const PrefsStore& settings);
  // Reads the settings file; a missing or damaged file gives the defaults with a log line.
  static InputBindings LoadFile(const std::filesystem::path& file);

  // "j, mouse left, pad righttrigger" (any case; an empty text binds nothing). Null with the
  // reason in `error` when an item is not a key, "mouse left|right|middle" or "pad <control>".
  static std::optional<std::vector<InputSource>> Parse(std::string_view text, std::string& error);
  static std::string Format(const std::vector<InputSource>& sources);
  // A binding as the player reads it: "j, mouse left, pad righttrigger" as
  // "J / Mouse left / Pad RT"; "None" for an empty one.
  static std::string Shown(std::string_view binding);
  static std::string_view SettingsKey(InputAction action);
  // How the controls help names the action ("Gun", "Nose down").
  static std::string_view Title(InputAction action);

  const std::vector<InputSource>& sources(InputAction action) const {
    return sources_[static_cast<int>(action)];
  }
  void Set(InputAction action, std::vector<InputSource> sources) {
    sources_[static_cast<int>(action)] = std::move(sources);
  }
  PadStick tiltStick = PadStick::Right;
  PadStick moveStick = PadStick::Left;
  Handling handling;
  // Writes the handling into the settings store, as FromSettings reads it.
  void WriteHandling(PrefsStore& settings) const;

 private:
  std::array<std::vector<InputSource>, static_cast<int>(InputAction::kCount)> sources_;
};

}  // namespace sky
