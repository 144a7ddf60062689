#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/session_script.h"
#include "engine/content/json_file.h"
#include "engine/core/runtime.h"

namespace sky {

class InputSystem;
class PrefsStore;
class TemplateLibrary;

// Plays a scripted session's steps: each fires once, at the first frame whose clock (game time,
// unscaled time or frame count) has reached it, after the frame's input and first-frame rules
// and before its frame rules. The first step that fails stops the session.
class ScriptPlayer final : public EngineSystem {
 public:
  ScriptPlayer(const SessionScript& script, Runtime& runtime, TemplateLibrary& templates,
               const PrefsStore& prefs);

  void BeforeUpdate() override;
  // Takes the snapshots that have come due.
  void EndFrame() override;

  // The failed step as one line: the script, the step's index and pointer, and the reason.
  const std::optional<std::string>& error() const { return error_; }
  // Whether the script's "until" holds now.
  bool Finished() const;
  // The pointers of steps that have not fired.
  std::vector<std::string> Unfired() const;
  // Fills "fields" and "prefs" as the script's "print" asks, and "snapshots" (the same, with the
  // time, at each of its times); an error line when a field named there cannot be read. A path
  // that leads to no object (any more) prints null.
  std::optional<std::string> Report(Json& out) const;

  // Plays a session's "input" step on `input`, changing only what it names:
  //   {"tilt": [x, y], "joystick": [x, y], "fire": {"rockets": true, "gun": false,
  //    "missiles": null}, "back": true, "keys": {"f1": true, "j": false},
  //    "pointer": {"at": [x, y], "down": true}, "clear": true}
  // null hands a part back to the devices; "clear" first drops the whole override. Keys and the
  // pointer go in as events, seen from the next frame. An error text when the step is refused;
  // then nothing has changed.
  static std::optional<std::string> ApplyInput(InputSystem& input, const Value& step);

  // Does what one step says, now; an error text when it cannot. A step that changes the fight
  // beside its input (a call, a set, a stored key, the time scale) is noted in a recording of
  // it, which does it again on playback through here.
  static std::optional<std::string> Fire(const SessionScript::Step& step, Runtime& runtime,
                                         TemplateLibrary& templates);
  // The note a recording keeps of such a step, and the step it names (null for other notes).
  static std::string Note(const SessionScript::Step& step);
  static std::optional<Json> Noted(const std::string& note);

 private:
  bool Due(const SessionScript::Step& step) const;
  // The component of `object` a step means: of the named type, or the first that has
  // `has` (a method or a field name).
  static Component* Pick(SceneObject& object, const std::string& typeName,
                         const std::string& member, bool method, std::string& error);
  Json Printable(const Value& value) const;
  // The value of one printed field, "Object/Path:Component.field"; "Path:SceneObject.position" is
  // where the object stands in the world, "Path:SceneObject.active" whether it takes part,
  // "Path:SceneObject.count" how many objects the path reaches, "Path:Type.enabled" whether
  // that component is switched on. A path that reaches no object prints null. "Type.field" is a
  // value the class holds for the whole game.
  std::optional<std::string> ReadPrinted(const std::string& reference, Json& value) const;
  // "fields" and "prefs" as asked, into `out`; `where` starts error lines.
  std::optional<std::string> Snapshot(Json& out) const;

  const SessionScript& script_;
  Runtime& runtime_;
  TemplateLibrary& templates_;
  const PrefsStore& prefs_;
  std::vector<bool> fired_;
  std::optional<std::string> error_;
  Json snapshots_ = Json::array();
  size_t timeSnapshots_ = 0;  // of print.at taken
  size_t frameSnapshots_ = 0;  // of print.atFrames taken
};

}  // namespace sky
