#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/json_file.h"
#include "platform/reflect.h"

namespace sky {

// A scripted session as read from its JSON file: which scene, for how long, the timed steps
// played against it, what to report at the end and when to stop early. Reading checks the
// form of everything; whether the objects and methods exist is found when a step fires.
class SessionScript {
 public:
  enum class Kind { Call, Set, SetClass, Prefs, TimeScale, Input };
  // What `at` counts: scaled game time, unscaled time, or frames.
  enum class Clock { Game, Real, Frame };

  struct Step {
    Kind kind = Kind::Call;
    Clock clock = Clock::Game;
    double at = 0;
    std::string target;     // call, set: the object's path
    std::string component;  // call, set: a type name, or empty for the first that fits;
                            // setClass: the type
    std::string member;     // call: the method; set, setClass: the field
    Value value;            // call: the argument; set: the value; prefs: the map; the time
                            // scale; the input
    bool objectArg = false;  // call: `value` is the path of an object handed to the method
    std::string where;      // its JSON pointer, "/steps/3"
    Json json;              // the step as written
  };

  // Stops the session early after the first frame at which any given condition holds.
  struct Until {
    std::optional<int> frames;
    std::optional<double> time;
    std::optional<double> realTime;
    Json prefs;  // every key holding that value; null when not asked
    Json fields;  // every printed field ("Object/Path:Component.field" or "Type.field")
                  // holding that value
  };

  struct Print {
    // "Object/Path:Component.field", or "Type.field" for a value the class holds
    std::vector<std::string> fields;
    std::vector<std::string> prefs;
    bool allPrefs = false;
    std::vector<double> at;      // game times of snapshots taken along the way, rising
    std::vector<int> atFrames;  // frames of snapshots, rising
  };

  // Throws ContentError naming the file, the JSON pointer and the reason.
  static SessionScript Read(const std::filesystem::path& file, const std::string& display);
  static SessionScript Parse(const Json& json, const std::string& display);
  // One step on its own, as a recording keeps it; `display` names it in the error.
  static Step ParseStep(const Json& json, const std::string& display);

  const std::string& file() const { return file_; }
  const Value& scene() const { return scene_; }  // a name, a build index, or null
  std::optional<int> frames() const { return frames_; }
  std::optional<uint64_t> seed() const { return seed_; }
  const std::vector<Step>& steps() const { return steps_; }
  const Print& print() const { return print_; }
  const Until& until() const { return until_; }

 private:
  std::string file_;
  Value scene_;
  std::optional<int> frames_;
  std::optional<uint64_t> seed_;
  std::vector<Step> steps_;
  Print print_;
  Until until_;
};

}  // namespace sky
