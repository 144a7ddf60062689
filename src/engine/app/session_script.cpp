/*
 * Checks the JSON of a session script and turns it into the steps, print requests and end
 * conditions that ScriptPlayer works from. Parse walks the top-level keys and hands the larger
 * parts to readers of their own, passing down the JSON pointer reached so far. The first mistake
 * throws a ContentError with the file, that pointer and the reason, so a half-read script does not
 * reach the caller. Unknown keys are mistakes too. The player dereferences and casts step values
 * on the strength of these checks, so loosening one here means looking at Fire as well.
 */
#include "engine/app/session_script.h"

#include <algorithm>
#include <climits>

#include "engine/base/nearest_name.h"
#include "engine/content/content_error.h"
#include "engine/content/json_value.h"
#include "engine/core/clock.h"

namespace sky {
namespace {

// Serves the suggestion for a misspelled key. Which keys are accepted is decided by the chain of
// tests in Parse, so a new key belongs in both places.
const std::vector<std::string> kScriptKeys = {"scene", "frames", "seed", "steps", "print", "until"};
const std::vector<std::string> kWhenKeys = {"at", "realAt", "frame"};
const std::vector<std::string> kKindKeys = {"call",  "set",       "setClass",
                                            "prefs", "timeScale", "input"};
// The clock keys, the kind keys and the keys that go with a kind. The last group is also listed in
// `allow` inside ReadStep; a key added here alone would be accepted in steps of every kind.
const std::vector<std::string> kStepKeys = {
    "at",    "realAt",    "frame",  "call",      "set", "setClass", "prefs",
    "input", "timeScale", "method", "component", "arg", "field",    "value"};

// Throws in every case, and the readers below count on that: they go on after a call to it as if
// the check had passed. An empty pointer, the document itself, is shown as "/".
[[noreturn]] void Fail(const std::string& file, const std::string& where,
                       const std::string& reason) {
  throw ContentError(file + ": " + (where.empty() ? std::string("/") : where) + ": " + reason);
}

std::string String(const std::string& file, const Json& j, const std::string& where) {
  if (!j.is_string() || j.get<std::string>().empty())
    Fail(file, where, "expected a non-empty string, got " + KindOf(j));
  return j.get<std::string>();
}

double Seconds(const std::string& file, const Json& j, const std::string& where) {
  if (!j.is_number() || j.get<double>() < 0)
    Fail(file, where, "expected a time in seconds from 0, got " + KindOf(j));
  return j.get<double>();
}

// Compares as int64_t before narrowing, so 3000000000 is refused instead of wrapping when it
// becomes an int. A number written with a fraction, even 3.0, is not a whole number to the JSON
// library.
int Count(const std::string& file, const Json& j, const std::string& where, int min) {
  if (!j.is_number_integer() || j.get<int64_t>() < min || j.get<int64_t>() > INT_MAX)
    Fail(file, where, "expected a whole number from " + std::to_string(min) + ", got " + KindOf(j));
  return j.get<int>();
}

// "Object/Path:Component.field", or "Type.field" for a class-wide value.
void CheckFieldReference(const std::string& file, const std::string& f, const std::string& where) {
  // Splits as ReadPrinted does: last colon, then the first dot after it. In "Cannon:Gun.ammo" the
  // colon is at 6, the type starts at 7 and the dot is at 10. ":Gun.ammo" has no path,
  // "Cannon:.ammo" no type and "Cannon:Gun." no field, so those are refused.
  const size_t colon = f.rfind(':');
  const size_t typeAt = colon == std::string::npos ? 0 : colon + 1;
  const size_t dot = f.find('.', typeAt);
  if (colon == 0 || dot == std::string::npos || dot == typeAt || dot + 1 == f.size())
    Fail(file, where,
         "a printed field is \"Object/Path:Component.field\" or \"Type.field\", not \"" + f +
             "\"");
}

// Stored keys take ints and strings only.
void CheckPrefs(const std::string& file, const Json& j, const std::string& where) {
  if (!j.is_object() || j.empty())
    Fail(file, where, "expected {\"Key\": int or string, ...}, got " + KindOf(j));
  for (const auto& [key, value] : j.items()) {
    // The range is tested here because Fire casts the number to int when it stores the key.
    // Fractions, true/false and null do not fit.
    const bool fits =
        value.is_string() || (value.is_number_integer() && value.get<int64_t>() >= INT_MIN &&
                              value.get<int64_t>() <= INT_MAX);
    if (!fits)
      Fail(file, where + PointerStep(key),
           "a stored key holds an int or a string, not " + KindOf(value));
  }
}

// Works in two passes: the first goes over the keys to find the one clock and the one kind, the
// second reads their values. Both are known before any value is read, so the order of keys in the
// file does not matter.
SessionScript::Step ReadStep(const std::string& file, const Json& j, const std::string& where) {
  if (!j.is_object())
    Fail(file, where, "expected a step {\"at\": ..., \"call\": ...}, got " + KindOf(j));
  SessionScript::Step step;
  step.where = where;
  // The step as written is kept beside the parsed fields, because ScriptPlayer::Note puts it into
  // recordings.
  step.json = j;
  std::string when, kind;
  for (const auto& [key, value] : j.items()) {
    const std::string at = where + PointerStep(key);
    const bool isWhen = std::count(kWhenKeys.begin(), kWhenKeys.end(), key) > 0;
    const bool isKind = std::count(kKindKeys.begin(), kKindKeys.end(), key) > 0;
    if (!isWhen && !isKind && !std::count(kStepKeys.begin(), kStepKeys.end(), key))
      Fail(file, at,
           "unknown key \"" + key + "\" in a step (a step is one of call, set, setClass, " +
               "prefs, timeScale, input)" + DidYouMean(key, kStepKeys));
    if (isWhen) {
      if (!when.empty())
        Fail(file, at, "a step has one of at, realAt or frame; this one has " + when + " too");
      when = key;
    }
    if (isKind) {
      if (!kind.empty())
        Fail(file, at, "a step does one thing; this one is a " + kind + " step already");
      kind = key;
    }
  }
  if (when.empty())
    Fail(file, where, "a step needs \"at\" (game seconds), \"realAt\" or \"frame\"");
  if (kind.empty())
    Fail(file, where, "a step needs one of call, set, setClass, prefs, timeScale or input");

  // `step.at` holds a frame number or seconds; `step.clock` says which.
  if (when == "frame") {
    step.clock = SessionScript::Clock::Frame;
    step.at = Count(file, j[when], where + "/frame", 0);
  } else {
    step.clock = when == "at" ? SessionScript::Clock::Game : SessionScript::Clock::Real;
    step.at = Seconds(file, j[when], where + "/" + when);
  }

  // Keys that belong to another kind of step are mistakes, not extras.
  auto allow = [&](std::initializer_list<const char*> own) {
    // These are the step keys that are neither clock nor kind. `own` lists the ones the present
    // kind takes: a set step with "method" fails at its /method, and a prefs step, which allows
    // none, fails on "value" too.
    for (const char* key : {"method", "component", "arg", "field", "value"})
      if (j.contains(key) && std::find_if(own.begin(), own.end(), [&](const char* o) {
                               return std::string_view(o) == key;
                             }) == own.end())
        Fail(file, where + "/" + key,
             "\"" + std::string(key) + "\" does not belong in a " + kind + " step");
  };
  if (kind == "call") {
    allow({"method", "component", "arg"});
    step.kind = SessionScript::Kind::Call;
    step.target = String(file, j["call"], where + "/call");
    if (!j.contains("method")) Fail(file, where, "a call step needs \"method\"");
    step.member = String(file, j["method"], where + "/method");
    if (j.contains("arg")) {
      const Json& arg = j["arg"];
      // A single-key object {"object": path} stands for a scene object. The path is kept as text
      // and resolved when the step fires, since the object need not exist yet.
      if (arg.is_object() && arg.size() == 1 && arg.contains("object")) {
        step.value = String(file, arg["object"], where + "/arg/object");
        step.objectArg = true;
      } else if (!arg.is_string() && !arg.is_number() && !arg.is_boolean()) {
        Fail(file, where + "/arg",
             "an argument is a string, a number, true/false or {\"object\": path}, not " +
                 KindOf(arg));
      } else {
        step.value = ToValue(arg);
      }
    }
  } else if (kind == "set") {
    allow({"field", "component", "value"});
    step.kind = SessionScript::Kind::Set;
    step.target = String(file, j["set"], where + "/set");
    if (!j.contains("field")) Fail(file, where, "a set step needs \"field\"");
    if (!j.contains("value")) Fail(file, where, "a set step needs \"value\"");
    step.member = String(file, j["field"], where + "/field");
    // Taken as it is: whether the value suits the field is found out when the field's assign runs.
    step.value = ToValue(j["value"]);
  } else if (kind == "setClass") {
    allow({"field", "value"});
    step.kind = SessionScript::Kind::SetClass;
    // The type comes from the "setClass" key itself. "component" is not allowed in this kind, so
    // the assignment at the end cannot overwrite it.
    step.component = String(file, j["setClass"], where + "/setClass");
    if (!j.contains("field")) Fail(file, where, "a setClass step needs \"field\"");
    if (!j.contains("value")) Fail(file, where, "a setClass step needs \"value\"");
    step.member = String(file, j["field"], where + "/field");
    step.value = ToValue(j["value"]);
  } else if (kind == "prefs") {
    allow({});
    step.kind = SessionScript::Kind::Prefs;
    CheckPrefs(file, j["prefs"], where + "/prefs");
    step.value = ToValue(j["prefs"]);
  } else if (kind == "timeScale") {
    allow({});
    step.kind = SessionScript::Kind::TimeScale;
    const Json& scale = j["timeScale"];
    if (!scale.is_number() || scale.get<double>() < 0 || scale.get<double>() > Clock::kMaxTimeScale)
      Fail(file, where + "/timeScale",
           "expected a time scale from 0 to " + std::to_string(int(Clock::kMaxTimeScale)) +
               ", got " + (scale.is_number() ? scale.dump() : KindOf(scale)));
    step.value = j["timeScale"].get<double>();
  } else {
    allow({});
    step.kind = SessionScript::Kind::Input;
    // What the input names is not checked here but by ScriptPlayer::ApplyInput, so a mistake
    // inside it shows up when the step fires.
    step.value = ToValue(j["input"]);
  }
  // Optional, and left empty when absent. Pick then takes the first component that has the member.
  if (j.contains("component")) step.component = String(file, j["component"], where + "/component");
  return step;
}

SessionScript::Print ReadPrint(const std::string& file, const Json& j, const std::string& where) {
  if (!j.is_object())
    Fail(file, where, "expected {\"fields\": [...], \"prefs\": [...]}, got " + KindOf(j));
  SessionScript::Print print;
  for (const auto& [key, value] : j.items()) {
    const std::string at = where + PointerStep(key);
    if (key == "fields") {
      if (!value.is_array())
        Fail(file, at, "expected a list of \"Object/Path:Component.field\" or \"Type.field\"");
      for (size_t i = 0; i < value.size(); ++i) {
        const std::string entryAt = at + "/" + std::to_string(i);
        const std::string f = String(file, value[i], entryAt);
        CheckFieldReference(file, f, entryAt);
        print.fields.push_back(f);
      }
    } else if (key == "prefs") {
      // The plain string asks for the whole store, while ["all"] is a list with one key of that
      // name.
      if (value.is_string() && value.get<std::string>() == "all") {
        print.allPrefs = true;
      } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
          print.prefs.push_back(String(file, value[i], at + "/" + std::to_string(i)));
      } else {
        Fail(file, at, "expected a list of keys or \"all\", got " + KindOf(value));
      }
    } else if (key == "at") {
      if (!value.is_array() || value.empty())
        Fail(file, at, "expected a list of game times for snapshots, got " + KindOf(value));
      for (size_t i = 0; i < value.size(); ++i) {
        const std::string entryAt = at + "/" + std::to_string(i);
        print.at.push_back(Seconds(file, value[i], entryAt));
        // Equal times are refused too, so [1, 3, 2] and [1, 3, 3] both fail at entry 2. EndFrame
        // walks the list with one cursor and depends on this order.
        if (i > 0 && print.at[i] <= print.at[i - 1])
          Fail(file, entryAt, "snapshot times rise: this one comes after a later one");
      }
    } else if (key == "atFrames") {
      if (!value.is_array() || value.empty())
        Fail(file, at, "expected a list of frames for snapshots, got " + KindOf(value));
      for (size_t i = 0; i < value.size(); ++i) {
        const std::string entryAt = at + "/" + std::to_string(i);
        print.atFrames.push_back(Count(file, value[i], entryAt, 1));
        if (i > 0 && print.atFrames[i] <= print.atFrames[i - 1])
          Fail(file, entryAt, "snapshot frames rise: this one comes after a later one");
      }
    } else {
      Fail(file, at, "unknown key \"" + key + "\" in print (fields, prefs, at, atFrames)");
    }
  }
  return print;
}

// An empty object is refused because it would hold no condition to end the session. The given
// conditions are alternatives to the player.
SessionScript::Until ReadUntil(const std::string& file, const Json& j, const std::string& where) {
  if (!j.is_object() || j.empty())
    Fail(file, where, "expected {\"frames\": n} or time, realTime, prefs, got " + KindOf(j));
  SessionScript::Until until;
  for (const auto& [key, value] : j.items()) {
    const std::string at = where + PointerStep(key);
    if (key == "frames") {
      until.frames = Count(file, value, at, 1);
    } else if (key == "time") {
      until.time = Seconds(file, value, at);
    } else if (key == "realTime") {
      until.realTime = Seconds(file, value, at);
    } else if (key == "prefs") {
      CheckPrefs(file, value, at);
      // Kept as JSON, because the player compares it directly with the JSON of the stored keys.
      until.prefs = value;
    } else if (key == "fields") {
      if (!value.is_object() || value.empty())
        Fail(file, at, "expected {\"Object/Path:Component.field\": value, ...}, got " +
                           KindOf(value));
      for (const auto& [reference, expected] : value.items())
        CheckFieldReference(file, reference, at + PointerStep(reference));
      until.fields = value;
    } else {
      Fail(file, at,
           "unknown key \"" + key + "\" in until (frames, time, realTime, prefs, fields)");
    }
  }
  return until;
}

}  // namespace

SessionScript SessionScript::Read(const std::filesystem::path& file, const std::string& display) {
  return Parse(JsonFile::Read(file, display), display);
}

// Reads one step outside a script, such as one taken back from a recording's note. Pointers in
// errors then start at the step itself, "/at" for instance.
SessionScript::Step SessionScript::ParseStep(const Json& json, const std::string& display) {
  return ReadStep(display, json, "");
}

// No key is required: one that is absent leaves its member at its default, so an empty object
// reads as a script without steps.
SessionScript SessionScript::Parse(const Json& json, const std::string& display) {
  if (!json.is_object())
    Fail(display, "", "a script is {\"scene\": ..., \"steps\": [...]}, not " + KindOf(json));
  SessionScript s;
  s.file_ = display;
  for (const auto& [key, value] : json.items()) {
    const std::string at = PointerStep(key);
    if (key == "scene") {
      // A whole number from 0 is a build index. Anything else must be a name, so -1 and 2.5 are
      // refused by String.
      if (value.is_number_integer() && value.get<int64_t>() >= 0)
        s.scene_ = value.get<int64_t>();
      else
        s.scene_ = String(display, value, at);
    } else if (key == "frames") {
      s.frames_ = Count(display, value, at, 1);
    } else if (key == "seed") {
      // Read as unsigned 64-bit, so a seed may be larger than Count would allow. Negative numbers
      // and fractions are refused.
      if (!value.is_number_unsigned())
        Fail(display, at, "expected a whole number from 0, got " + KindOf(value));
      s.seed_ = value.get<uint64_t>();
    } else if (key == "steps") {
      if (!value.is_array()) Fail(display, at, "expected a list of steps, got " + KindOf(value));
      for (size_t i = 0; i < value.size(); ++i)
        s.steps_.push_back(ReadStep(display, value[i], "/steps/" + std::to_string(i)));
    } else if (key == "print") {
      s.print_ = ReadPrint(display, value, at);
    } else if (key == "until") {
      s.until_ = ReadUntil(display, value, at);
    } else {
      Fail(display, at, "unknown key \"" + key + "\" in a script" + DidYouMean(key, kScriptKeys));
    }
  }
  return s;
}

}  // namespace sky
