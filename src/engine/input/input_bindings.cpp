/*
 * Turns text from the settings store into key, mouse, gamepad and stick bindings, and turns
 * bindings back into text for storage or display. Loading starts from the built-in table, then
 * replaces an entry only when its whole value reads well; otherwise the default stays and a
 * warning is logged. Text is first brought to lower case with single blanks, and the name lookups
 * and prefix tests further on rely on that form. The escape key is treated apart: it is held on
 * the back action and refused on the others. Nothing here keeps state between calls; the constant
 * tables are the shared ground.
 */
#include "engine/input/input_bindings.h"

#include <algorithm>
#include <cctype>

#include "engine/base/nearest_name.h"
#include "engine/prefs/prefs_store.h"
#include "platform/log.h"

namespace sky {
namespace {

// Sizes kInfo here and matches the size of sources_ in the header, so kCount has to stay the last
// enumerator.
constexpr int kActions = static_cast<int>(InputAction::kCount);

struct ActionInfo {
  const char* key;
  const char* title;
  const char* defaults;
};
// Rows are found by casting an InputAction to an index, so they must stand in the order of the
// enum. A row left out at the end would compile and hold null pointers. The third column must be
// text that Parse accepts, and the row for Back must name escape itself, since Defaults does not
// check for it.
constexpr ActionInfo kInfo[kActions] = {
    {"input.gun", "Gun", "j, mouse left, pad righttrigger"},
    {"input.rockets", "Rockets", "k, mouse right, pad lefttrigger"},
    {"input.missiles", "Guided missiles", "l, mouse middle, pad rightshoulder"},
    {"input.back", "Back", "escape, pad back, pad b"},
    {"input.help", "Controls help", "f1"},
    {"input.tilt_forward", "Nose down", "up"},
    {"input.tilt_back", "Nose up", "down"},
    {"input.tilt_left", "Turn left", "left"},
    {"input.tilt_right", "Turn right", "right"},
    {"input.move_up", "Fly forward", "w"},
    {"input.move_down", "Fly back", "s"},
    {"input.move_left", "Slide left", "a"},
    {"input.move_right", "Slide right", "d"},
};
constexpr const char* kTiltStickKey = "input.tilt_stick";
constexpr const char* kTiltScaleKey = "input.tilt_scale";
constexpr const char* kStickScaleKey = "input.stick_scale";
constexpr const char* kInvertNoseKey = "input.invert_nose";
constexpr const char* kMouseSteerKey = "input.mouse_steer";
constexpr const char* kMoveStickKey = "input.move_stick";
// The position is the button number in InputSource: 0 left, 1 right, 2 middle. ParseItem and
// Format both rely on it.
constexpr const char* kMouseNames[] = {"left", "right", "middle"};
// Escape goes back and pauses, whatever else the settings say.
constexpr const char* kBackKey = "escape";

// The names keys and gamepad controls go by (in lower case) on this platform.
constexpr std::string_view kKeyNames[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "return",
    "escape", "backspace", "tab", "space", "-", "=", "[", "]", "\\", "#", ";", "'", "`", ".", "/",
    "capslock", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "printscreen", "scrolllock", "pause", "insert", "home", "pageup", "delete", "end", "pagedown",
    "right", "left", "down", "up", "numlock", "keypad /", "keypad *", "keypad -", "keypad +",
    "keypad enter", "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5", "keypad 6",
    "keypad 7", "keypad 8", "keypad 9", "keypad 0", "keypad .", "application", "power",
    "keypad =", "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24",
    "execute", "help", "menu", "select", "stop", "again", "undo", "cut", "copy", "paste", "find",
    "mute", "volumeup", "volumedown", "keypad = (as400)", "alterase", "sysreq", "cancel", "clear",
    "prior", "separator", "out", "oper", "clear / again", "crsel", "exsel", "keypad 00",
    "keypad 000", "thousandsseparator", "decimalseparator", "currencyunit", "currencysubunit",
    "keypad (", "keypad )", "keypad {", "keypad }", "keypad tab", "keypad backspace", "keypad a",
    "keypad b", "keypad c", "keypad d", "keypad e", "keypad f", "keypad xor", "keypad ^",
    "keypad %", "keypad <", "keypad >", "keypad &", "keypad &&", "keypad |", "keypad ||",
    "keypad :", "keypad #", "keypad space", "keypad @", "keypad !", "keypad memstore",
    "keypad memrecall", "keypad memclear", "keypad memadd", "keypad memsubtract",
    "keypad memmultiply", "keypad memdivide", "keypad +/-", "keypad clear", "keypad clearentry",
    "keypad binary", "keypad octal", "keypad decimal", "keypad hexadecimal", "left ctrl",
    "left shift", "left alt", "left gui", "right ctrl", "right shift", "right alt", "right gui",
    "modeswitch", "audionext", "audioprev", "audiostop", "audioplay", "audiomute", "mediaselect",
    "www", "mail", "calculator", "computer", "ac search", "ac home", "ac back", "ac forward",
    "ac stop", "ac refresh", "ac bookmarks", "brightnessdown", "brightnessup", "displayswitch",
    "kbdillumtoggle", "kbdillumdown", "kbdillumup", "eject", "sleep", "app1", "app2",
    "audiorewind", "audiofastforward", "softleft", "softright", "call", "endcall"};
// Buttons come first, then the axes from "leftx" on; a binding does not record which of the two it
// names.
constexpr std::string_view kPadNames[] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2",
    "paddle3", "paddle4", "touchpad", "leftx", "lefty", "rightx", "righty", "lefttrigger",
    "righttrigger"};

// An exact, case-sensitive search, so the name must have gone through Tidy first.
template <size_t N>
bool Known(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The prefix goes on both the wrong name and the candidates, so that names are compared, and
// suggested, as they are written in the settings: "pad lefttrigger" rather than "lefttrigger".
template <size_t N>
std::string Nearest(const std::string_view (&names)[N], std::string_view wrong,
                    std::string_view prefix) {
  std::vector<std::string> candidates;
  for (std::string_view n : names) candidates.push_back(std::string(prefix) + std::string(n));
  return DidYouMean(std::string(prefix) + std::string(wrong), candidates);
}

bool HoldsBackKey(const std::vector<InputSource>& sources) {
  return std::any_of(sources.begin(), sources.end(), [](const InputSource& s) {
    return s.kind == InputSource::Kind::Key && s.name == kBackKey;
  });
}

// Lower case, trimmed, inner runs of blanks as one space.
std::string Tidy(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The character functions take an unsigned char value; a negative char from non-ASCII text
    // would be undefined behaviour.
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u)) {
      // An empty result means the blank is a leading one, and a space at the end means the run is
      // already counted. "  Left   Shift " thus becomes "left shift ", with one blank left for the
      // end to remove.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += static_cast<char>(std::tolower(u));
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// True for an empty text, which is why ParseItem tests for that separately.
bool Printable(std::string_view s) {
  for (char c : s)
    if (!std::isprint(static_cast<unsigned char>(c))) return false;
  return true;
}

// Expects one tidied item. The mouse and pad prefixes are tried first, and whatever has neither is
// taken as a key name. On failure the reason goes into error; on success error is left untouched.
std::optional<InputSource> ParseItem(const std::string& item, std::string& error) {
  if (item == "mouse" || item.rfind("mouse ", 0) == 0) {
    // A bare "mouse" gives an empty name, which matches no button and ends in the error. Numbers
    // work as well: "mouse 1" is button 1, which Format later writes as "mouse right".
    const std::string which = item.size() > 6 ? item.substr(6) : "";
    for (int b = 0; b < 3; ++b)
      if (which == kMouseNames[b] || which == std::to_string(b))
        return InputSource{InputSource::Kind::Mouse, "", b};
    error = "\"" + item + "\" is not a mouse button (left, right or middle)";
    return std::nullopt;
  }
  if (item == "pad" || item.rfind("pad ", 0) == 0) {
    const std::string control = item.size() > 4 ? item.substr(4) : "";
    if (Known(kPadNames, control)) return InputSource{InputSource::Kind::Pad, control, 0};
    error = "\"" + item + "\" does not name a gamepad control" + Nearest(kPadNames, control, "pad ");
    return std::nullopt;
  }
  // Comes before the lookup so that unprintable characters are not repeated in the message. An
  // item left empty by a doubled comma, as in "j,,k", ends here too.
  if (item.empty() || !Printable(item)) {
    error = "an empty or unreadable key name";
    return std::nullopt;
  }
  // The comma key has no entry in the table: Parse splits on commas, so no item could hold one.
  if (!Known(kKeyNames, item)) {
    error = "\"" + item + "\" is not the name of a key" + Nearest(kKeyNames, item, "");
    return std::nullopt;
  }
  return InputSource{InputSource::Kind::Key, item, 0};
}

std::optional<PadStick> ParseStick(const std::string& text) {
  if (text == "left") return PadStick::Left;
  if (text == "right") return PadStick::Right;
  if (text == "none") return PadStick::None;
  return std::nullopt;
}

// A string entry of the store, or null when it holds a number.
std::optional<std::string> StringEntry(const PrefsStore& settings, std::string_view key) {
  // A fallback that no sensible entry equals keeps an empty string, which is a valid binding to
  // nothing, apart from an entry that is not a string.
  constexpr const char* kNotAString = "\x01";
  std::string s = settings.GetString(key, kNotAString);
  if (s == kNotAString) return std::nullopt;
  return s;
}

// Gamepad controls as the pads print them.
constexpr std::pair<std::string_view, std::string_view> kPadLabels[] = {
    {"righttrigger", "RT"},
    {"lefttrigger", "LT"},
    {"rightshoulder", "RB"},
    {"leftshoulder", "LB"},
};

// "left shift" as "Left Shift".
std::string Capitalised(std::string_view words) {
  // Only a space starts a new word; symbols pass through unchanged, as in "Keypad +".
  std::string out(words);
  bool start = true;
  for (char& c : out) {
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return out;
}

// Takes one item in the form Format writes. Mouse names stay in lower case ("Mouse left"), pad
// controls use the printed label where there is one ("Pad RT") and are capitalised otherwise ("Pad
// Start").
std::string ShownControl(std::string_view item) {
  if (item.starts_with("mouse ")) return "Mouse " + std::string(item.substr(6));
  if (item.starts_with("pad ")) {
    const std::string_view control = item.substr(4);
    for (const auto& [name, shown] : kPadLabels)
      if (control == name) return "Pad " + std::string(shown);
    return "Pad " + Capitalised(control);
  }
  return Capitalised(item);
}

}  // namespace

InputBindings InputBindings::Defaults() {
  InputBindings b;
  for (int i = 0; i < kActions; ++i) {
    std::string error;
    // Dereferenced without a test, so a row in kInfo that does not parse is undefined behaviour
    // here, not a logged warning.
    b.sources_[i] = *Parse(kInfo[i].defaults, error);
  }
  return b;
}

// Entries are judged one by one, so a bad one costs only its own default and the rest still load.
// There is no failure result; the log is where a refused value shows.
InputBindings InputBindings::FromSettings(const PrefsStore& settings) {
  InputBindings b = Defaults();
  for (int i = 0; i < kActions; ++i) {
    const char* key = kInfo[i].key;
    if (!settings.HasKey(key)) continue;
    // Parse does not run when the entry is not a string, so the reason for that case is set
    // beforehand.
    std::string error = "not a text";
    std::optional<std::vector<InputSource>> parsed;
    if (auto text = StringEntry(settings, key)) parsed = Parse(*text, error);
    const bool back = static_cast<InputAction>(i) == InputAction::Back;
    // One escape spoils the whole entry: "j, escape" for the gun gives back the full default, not
    // just "j".
    if (parsed && !back && HoldsBackKey(*parsed)) {
      error = std::string(kBackKey) + " is kept for going back and pausing";
      parsed.reset();
    }
    if (parsed && back && !HoldsBackKey(*parsed)) {
      LogWarning(std::string("settings: ") + key + ": " + kBackKey +
                 " always goes back and pauses; it stays bound here");
      // The player's other choices are kept: "f1, pad b" becomes "escape, f1, pad b", and an empty
      // entry becomes "escape" alone.
      parsed->insert(parsed->begin(), InputSource{InputSource::Kind::Key, kBackKey, 0});
    }
    if (parsed) {
      b.sources_[i] = std::move(*parsed);
    } else {
      LogWarning(std::string("settings: ") + key + ": " + error + "; using the default \"" +
                 kInfo[i].defaults + "\"");
    }
  }
  // Pairs each key with a pointer into b, so one loop body fills both members.
  for (auto [key, stick] :
       {std::pair{kTiltStickKey, &b.tiltStick}, std::pair{kMoveStickKey, &b.moveStick}}) {
    if (!settings.HasKey(key)) continue;
    auto text = StringEntry(settings, key);
    auto parsed = text ? ParseStick(Tidy(*text)) : std::nullopt;
    if (parsed)
      *stick = *parsed;
    else
      LogWarning(std::string("settings: ") + key +
                 " is not \"left\", \"right\" or \"none\"; using the default");
  }
  for (auto [key, percent] : {std::pair{kTiltScaleKey, &b.handling.tiltPercent},
                              std::pair{kStickScaleKey, &b.handling.stickPercent}}) {
    if (!settings.HasKey(key)) continue;
    // The fallback -1 lies outside the range, so it is refused like any other bad number. Both
    // ends count as valid: 25 and 200 are taken, 24 and 201 leave the 100 set by default.
    const int stored = settings.GetInt(key, -1);
    if (stored >= Handling::kMinPercent && stored <= Handling::kMaxPercent) {
      *percent = stored;
    } else {
      LogWarning(std::string("settings: ") + key + " is a whole per cent from " +
                 std::to_string(Handling::kMinPercent) + " to " +
                 std::to_string(Handling::kMaxPercent) + "; using " + std::to_string(*percent));
    }
  }
  // Any number but 0 swaps the nose controls, without a warning.
  if (settings.HasKey(kInvertNoseKey)) b.handling.invertNose = settings.GetInt(kInvertNoseKey) != 0;
  if (settings.HasKey(kMouseSteerKey)) {
    const auto text = StringEntry(settings, kMouseSteerKey);
    // An entry that is not a string becomes an empty scheme, which matches neither name and so
    // reaches the warning, with mouseTilts still false.
    const std::string scheme = text ? Tidy(*text) : "";
    if (scheme == "tilt" || scheme == "joystick")
      b.handling.mouseTilts = scheme == "tilt";
    else
      LogWarning(std::string("settings: ") + kMouseSteerKey +
                 " is not \"joystick\" or \"tilt\"; using \"joystick\"");
  }
  return b;
}

// Covers the handling only; action bindings and stick choices are not written. Percentages go out
// unchecked, and one outside 25 to 200 would be refused when FromSettings reads it back.
void InputBindings::WriteHandling(PrefsStore& settings) const {
  settings.SetInt(kTiltScaleKey, handling.tiltPercent);
  settings.SetInt(kStickScaleKey, handling.stickPercent);
  settings.SetInt(kInvertNoseKey, handling.invertNose ? 1 : 0);
  settings.SetString(kMouseSteerKey, handling.mouseTilts ? "tilt" : "joystick");
}

InputBindings InputBindings::LoadFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error code given, a path that cannot be examined counts as missing instead of
  // throwing.
  if (!std::filesystem::exists(file, ec)) {
    Log("no settings file at " + file.string() + "; using the default controls");
    return Defaults();
  }
  PrefsStore settings(file);
  // A failed load does not end the read: FromSettings still takes what the store holds.
  if (!settings.Load())
    Log("the settings file " + file.string() +
        " was damaged; controls it does not give keep their defaults");
  return FromSettings(settings);
}

// All or nothing: the first bad item discards the list. Order is kept, and so are duplicates, so
// "j, j" gives two sources.
std::optional<std::vector<InputSource>> InputBindings::Parse(std::string_view text,
                                                             std::string& error) {
  std::vector<InputSource> out;
  const std::string tidy = Tidy(text);
  // Without this return the loop would see one empty item and report an error, and an action could
  // not be left unbound.
  if (tidy.empty()) return out;
  size_t start = 0;
  // The "<=" lets a trailing comma be noticed: in "j," the second item starts at 2, the size, and
  // is refused as empty. For "j" start becomes 2, past the size 1, and the loop ends.
  while (start <= tidy.size()) {
    size_t comma = tidy.find(',', start);
    if (comma == std::string::npos) comma = tidy.size();
    // Tidied again because blanks next to a comma survive the first pass, as in "j , k".
    const std::string item = Tidy(std::string_view(tidy).substr(start, comma - start));
    auto source = ParseItem(item, error);
    if (!source) return std::nullopt;
    out.push_back(std::move(*source));
    start = comma + 1;
  }
  return out;
}

// Writes the form that Parse reads back to the same list; an empty list gives an empty text. The
// button indexes kMouseNames unchecked, so it must be 0 to 2.
std::string InputBindings::Format(const std::vector<InputSource>& sources) {
  std::string out;
  for (const InputSource& s : sources) {
    if (!out.empty()) out += ", ";
    switch (s.kind) {
      case InputSource::Kind::Key:
        out += s.name;
        break;
      case InputSource::Kind::Mouse:
        out += std::string("mouse ") + kMouseNames[s.button];
        break;
      case InputSource::Kind::Pad:
        out += "pad " + s.name;
        break;
    }
  }
  return out;
}

// Splits on a comma followed by a space, as Format and the default texts have it; "j,k" would
// count as a single item.
std::string InputBindings::Shown(std::string_view binding) {
  if (binding.empty()) return "None";
  std::string out;
  while (!binding.empty()) {
    const size_t comma = binding.find(", ");
    if (!out.empty()) out += " / ";
    out += ShownControl(binding.substr(0, comma));
    // The npos case needs its own branch: npos + 2 wraps round to 1, and "up" would go on as "p".
    binding = comma == std::string_view::npos ? std::string_view() : binding.substr(comma + 2);
  }
  return out;
}

// The action must be a real one, as kCount would index past the table. The view points at a string
// literal and stays valid.
std::string_view InputBindings::SettingsKey(InputAction action) {
  return kInfo[static_cast<int>(action)].key;
}

std::string_view InputBindings::Title(InputAction action) {
  return kInfo[static_cast<int>(action)].title;
}

}  // namespace sky
