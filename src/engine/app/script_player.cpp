/*
 * Plays a session script against a running game: before a frame's rules it fires the steps that
 * have come due, and at the frame's end it stores the snapshots the script asked for. Steps and
 * snapshots share one error slot, and once it is filled neither goes on. Firing a step is static
 * and needs no player, so a step kept in a recording as a note can be done again through the same
 * code. One reader of field references serves the snapshots, the closing report and the "until"
 * test.
 */
#include "engine/app/script_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/app/live_load_context.h"
#include "engine/app/object_path.h"
#include "engine/base/nearest_name.h"
#include "engine/content/json_value.h"
#include "engine/content/template_library.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs_store.h"
#include "engine/replay/replay_system.h"
#include "platform/prefs.h"
#include "platform/reflect.h"

namespace sky {
namespace {

std::vector<std::string> TypeNames() {
  std::vector<std::string> names;
  for (const TypeDesc* t : TypeRegistry::All()) names.push_back(t->name);
  return names;
}

// Floats read from fields print as written ("0.1", not "0.10000000149011612").
Json Number(double d) {
  // A widened float survives the trip through float; a double with more precision does not and is
  // returned as it is. For a field of 0.1f, d is 0.10000000149011612, to_chars writes the shortest
  // text that reads back as that float, "0.1", and strtod makes it the double 0.1.
  const float f = static_cast<float>(d);
  if (static_cast<double>(f) != d) return d;
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  if (ec != std::errc()) return d;
  *end = '\0';
  return std::strtod(text, nullptr);
}

// The class-wide value `name` of `type`, or null with the reason in `error`.
const ClassFieldDesc* ClassFieldOf(const TypeDesc& type, const std::string& name,
                                   std::string& error) {
  if (const ClassFieldDesc* f = type.FindClassField(name)) return f;
  std::vector<std::string> names;
  for (const ClassFieldDesc& f : type.classFields) names.push_back(f.name);
  error = type.name + " holds no class-wide value \"" + name + "\"" +
          (names.empty() ? std::string(" (it holds none)") : DidYouMean(name, names));
  return nullptr;
}

std::optional<Vec2> PairOf(const Value& v) {
  const Value::List* l = v.list();
  if (!l || l->size() != 2 || !(*l)[0].isNumber() || !(*l)[1].isNumber()) return std::nullopt;
  return Vec2(static_cast<float>((*l)[0].number()), static_cast<float>((*l)[1].number()));
}

const bool* BoolOf(const Value& v) {
  return std::get_if<bool>(&v.v);
}

}  // namespace

// Keeps references to its four arguments, so they must outlive the player. `fired_` is sized here
// and runs parallel to the script's steps, whose number must not change afterwards.
ScriptPlayer::ScriptPlayer(const SessionScript& script, Runtime& runtime,
                           TemplateLibrary& templates, const PrefsStore& prefs)
    : script_(script),
      runtime_(runtime),
      templates_(templates),
      prefs_(prefs),
      fired_(script.steps().size(), false) {}

// The small margin covers times summed from frame lengths: ten times 0.1 adds up to
// 0.9999999999999999, and a step at 1 is still due on that frame instead of the next. Frame counts
// are whole numbers and need none.
bool ScriptPlayer::Due(const SessionScript::Step& step) const {
  const Clock& clock = runtime_.clock();
  switch (step.clock) {
    case SessionScript::Clock::Game:
      return clock.time() + 1e-9 >= step.at;
    case SessionScript::Clock::Real:
      return clock.unscaledTime() + 1e-9 >= step.at;
    case SessionScript::Clock::Frame:
      return clock.frameCount() >= step.at;
  }
  return false;
}

// Goes through the steps in script order, not by time, so two that come due on the same frame fire
// as the file lists them. The mark is set before firing, so a step that fails is not tried again.
void ScriptPlayer::BeforeUpdate() {
  const auto& steps = script_.steps();
  for (size_t i = 0; i < steps.size() && !error_; ++i) {
    if (fired_[i] || !Due(steps[i])) continue;
    fired_[i] = true;
    // The note goes in before the step runs, ahead of anything its effects may add to the
    // recording. Input steps get no note.
    if (steps[i].kind != SessionScript::Kind::Input) ReplaySystem::Record(Note(steps[i]));
    if (auto e = Fire(steps[i], runtime_, templates_))
      error_ = script_.file() + ": step " + std::to_string(i) + " (" + steps[i].where + "): " + *e;
  }
}

// The conditions are alternatives: whichever holds first ends the session. Inside "prefs" and
// inside "fields", though, the entries must match together.
bool ScriptPlayer::Finished() const {
  const SessionScript::Until& until = script_.until();
  const Clock& clock = runtime_.clock();
  if (until.frames && clock.frameCount() >= *until.frames) return true;
  if (until.time && clock.time() + 1e-9 >= *until.time) return true;
  if (until.realTime && clock.unscaledTime() + 1e-9 >= *until.realTime) return true;
  if (until.prefs.is_object()) {
    const Json stored = prefs_.ToJson();
    bool all = true;
    for (const auto& [key, value] : until.prefs.items())
      all = all && stored.contains(key) && stored[key] == value;
    if (all) return true;
  }
  // Expected values are compared as printed, so 0.1 matches a field of 0.1f. For a component's
  // field, an expected null is met when its path reaches no object. A reference that cannot be
  // read counts as not met.
  if (until.fields.is_object()) {
    bool all = true;
    for (const auto& [reference, expected] : until.fields.items()) {
      Json now;
      all = all && !ReadPrinted(reference, now) && now == expected;
    }
    if (all) return true;
  }
  return false;
}

std::vector<std::string> ScriptPlayer::Unfired() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < fired_.size(); ++i)
    if (!fired_[i]) out.push_back(script_.steps()[i].where);
  return out;
}

// With a type name, the first component that IsA accepts decides: if it lacks the member, the
// search ends in an error without trying a second one. Without a name, the first component that
// has the member wins, so component order matters; calls then consider behaviours only.
Component* ScriptPlayer::Pick(SceneObject& object, const std::string& typeName,
                              const std::string& member, bool method, std::string& error) {
  auto has = [&](const Component& c) {
    return method ? c.type().FindMethod(member) != nullptr : c.type().FindField(member) != nullptr;
  };
  auto members = [&](const Component& c) {
    std::vector<std::string> names;
    if (method)
      for (const MethodDesc& m : c.type().methods) names.push_back(m.name);
    else
      for (const FieldDesc& f : c.type().fields) names.push_back(f.name);
    return names;
  };
  const std::string what = method ? "method" : "field";
  if (!typeName.empty()) {
    const TypeDesc* type = TypeRegistry::Find(typeName);
    if (!type) {
      error = "unknown component type \"" + typeName + "\"" + DidYouMean(typeName, TypeNames());
      return nullptr;
    }
    for (Component* c : object.components())
      if (c->type().IsA(*type)) {
        if (has(*c)) return c;
        error =
            typeName + " has no " + what + " \"" + member + "\"" + DidYouMean(member, members(*c));
        return nullptr;
      }
    error = "\"" + PathOf(object) + "\" has no " + typeName + " component";
    return nullptr;
  }
  std::vector<std::string> near;
  for (Component* c : object.components()) {
    if (method && !dynamic_cast<Behaviour*>(c)) continue;
    if (has(*c)) return c;
    for (auto& n : members(*c)) near.push_back(std::move(n));
  }
  error = std::string(method ? "no behaviour" : "no component") + " of \"" + PathOf(object) +
          "\" has a " + what + " \"" + member + "\"" + DidYouMean(member, near);
  return nullptr;
}

namespace {
// Sets step notes apart from other notes. Note writes it and Noted tests for it, so after a change
// here the steps in existing recordings are no longer recognized.
constexpr std::string_view kNote = "script ";
}  // namespace

// Dumps the JSON the step was read from, its clock key included, so ParseStep can read it as a
// step again.
std::string ScriptPlayer::Note(const SessionScript::Step& step) {
  return std::string(kNote) + step.json.dump();
}

std::optional<Json> ScriptPlayer::Noted(const std::string& note) {
  if (!note.starts_with(kNote)) return std::nullopt;
  // The false asks for a discarded value instead of an exception, so a damaged note ends as null
  // like a foreign one.
  Json step = Json::parse(note.substr(kNote.size()), nullptr, false);
  if (step.is_discarded()) return std::nullopt;
  return step;
}

// Relies on the checks in ReadStep: the dereferences of `step.value` and the casts to int below
// have no tests of their own. Paths are looked up on firing, so they may name objects created
// after the script was read.
std::optional<std::string> ScriptPlayer::Fire(const SessionScript::Step& step, Runtime& runtime,
                                              TemplateLibrary& templates) {
  World& world = runtime.world();
  using Kind = SessionScript::Kind;
  switch (step.kind) {
    case Kind::Call:
    case Kind::Set: {
      SceneObject* object = FindObjectAnywhere(world, step.target);
      if (!object) return "no object at the path \"" + step.target + "\"";
      std::string error;
      Component* c = Pick(*object, step.component, step.member, step.kind == Kind::Call, error);
      if (!c) return error;
      if (step.kind == Kind::Call) {
        Value arg = step.value;
        // The step names the object by path, but the method is handed its handle. ReadStep sets
        // the flag together with a string value.
        if (step.objectArg) {
          SceneObject* given = FindObjectAnywhere(world, *step.value.string());
          if (!given) return "no object at the path \"" + *step.value.string() + "\" to hand over";
          arg = given->handle();
        }
        MethodCall r = world.Call(*c, step.member, arg);
        if (r.error) return c->type().name + "." + step.member + ": " + *r.error;
        return std::nullopt;
      }
      LiveLoadContext context(world, templates);
      const FieldDesc& field = *c->type().FindField(step.member);
      if (auto e = field.assign(*c, step.value, context))
        return c->type().name + "." + step.member + ": " + *e;
      // An assignment can fail through its own return value or through an error left in the
      // context, so both are asked before the change is reported.
      if (auto e = context.TakeError()) return c->type().name + "." + step.member + ": " + *e;
      world.Report(*object);  // the physics looks at a scripted change at once
      return std::nullopt;
    }
    case Kind::SetClass: {
      const TypeDesc* type = TypeRegistry::Find(step.component);
      if (!type)
        return "unknown component type \"" + step.component + "\"" +
               DidYouMean(step.component, TypeNames());
      std::string error;
      const ClassFieldDesc* field = ClassFieldOf(*type, step.member, error);
      if (!field) return error;
      LiveLoadContext context(world, templates);
      if (auto e = field->assign(step.value, context))
        return type->name + "." + step.member + ": " + *e;
      if (auto e = context.TakeError()) return type->name + "." + step.member + ": " + *e;
      return std::nullopt;
    }
    case Kind::Prefs:
      // CheckPrefs lets through strings and whole numbers in int range, so whatever is not a
      // string here casts to int without loss.
      for (const auto& [key, value] : *step.value.map()) {
        if (const std::string* s = value.string())
          Prefs::SetString(key, *s);
        else
          Prefs::SetInt(key, static_cast<int>(value.number()));
      }
      return std::nullopt;
    case Kind::TimeScale:
      runtime.clock().SetTimeScale(static_cast<float>(step.value.number()));
      return std::nullopt;
    case Kind::Input: {
      auto* input = runtime.System<InputSystem>();
      if (!input) return "no input service takes scripted input in this run";
      return ApplyInput(*input, step.value);
    }
  }
  return std::nullopt;
}

// Handles become paths, a component as "Path:Type", and a handle whose object is gone becomes
// null. Lists and maps come back through here entry by entry, so handles and floats inside them
// get the same treatment.
Json ScriptPlayer::Printable(const Value& value) const {
  if (auto* h = std::get_if<Handle>(&value.v)) {
    Object* o = Object::Resolve(*h);
    if (auto* so = dynamic_cast<SceneObject*>(o)) return PathOf(*so);
    if (auto* c = dynamic_cast<Component*>(o))
      return PathOf(c->gameObject()) + ":" + c->type().name;
    return nullptr;
  }
  if (auto* d = std::get_if<double>(&value.v)) return Number(*d);
  if (const Value::List* l = value.list()) {
    Json a = Json::array();
    for (const Value& e : *l) a.push_back(Printable(e));
    return a;
  }
  if (const Value::Map* m = value.map()) {
    Json o = Json::object();
    for (const auto& [k, v] : *m) o[k] = Printable(v);
    return o;
  }
  return ToJson(value);
}

std::optional<std::string> ScriptPlayer::ReadPrinted(const std::string& reference,
                                                     Json& value) const {
  // The last colon ends the path and the dot is searched after it, so dots in the path do no harm:
  // "Base/Gun.L:Turret.angle" gives "Base/Gun.L", "Turret" and "angle". For references from a
  // script, CheckFieldReference has made sure the dot is there.
  const size_t colon = reference.rfind(':');
  // "Type.field": a value the class holds for the whole game.
  if (colon == std::string::npos) {
    const size_t dot = reference.find('.');
    const std::string typeName = reference.substr(0, dot);
    const TypeDesc* type = TypeRegistry::Find(typeName);
    if (!type)
      return "unknown component type \"" + typeName + "\"" + DidYouMean(typeName, TypeNames());
    std::string error;
    const ClassFieldDesc* field = ClassFieldOf(*type, reference.substr(dot + 1), error);
    if (!field) return error;
    value = Printable(field->read());
    return std::nullopt;
  }
  const size_t dot = reference.find('.', colon);
  const std::string path = reference.substr(0, colon);
  const std::string typeName = reference.substr(colon + 1, dot - colon - 1);
  const std::string fieldName = reference.substr(dot + 1);
  // How many objects the path reaches, none included.
  if (typeName == "SceneObject" && fieldName == "count") {
    // Answered before the object lookup, because a path that reaches nothing prints 0 here and not
    // null.
    value = CountObjectsAnywhere(runtime_.world(), path);
    return std::nullopt;
  }
  SceneObject* object = FindObjectAnywhere(runtime_.world(), path);
  // Objects come and go while a session plays (a unit shot down, a panel closed).
  if (!object) {
    // Null is a value and not an error, so later snapshots go on after the object is gone.
    value = nullptr;
    return std::nullopt;
  }
  // The object itself: whether it takes part in the game now (it and all its parents on).
  if (typeName == "SceneObject" && fieldName == "active") {
    value = object->activeInHierarchy();
    return std::nullopt;
  }
  // Where it is in the world.
  if (typeName == "SceneObject" && fieldName == "position") {
    const Vec3 p = object->transform().position();
    value = Json::array({Number(p.x), Number(p.y), Number(p.z)});
    return std::nullopt;
  }
  // Whether a component of it is switched on, for components without a field of that name.
  if (fieldName == "enabled")
    if (const TypeDesc* type = TypeRegistry::Find(typeName); type && !type->FindField(fieldName)) {
      // Reached when the type is known and declares no "enabled" field; otherwise Pick below reads
      // the field or reports the unknown type.
      const auto& all = object->components();
      auto c = std::find_if(all.begin(), all.end(),
                            [&](const Component* x) { return x->type().IsA(*type); });
      if (c == all.end()) return "\"" + PathOf(*object) + "\" has no " + typeName + " component";
      value = (*c)->enabled();
      return std::nullopt;
    }
  std::string error;
  Component* c = Pick(*object, typeName, fieldName, false, error);
  if (!c) return error;
  value = Printable(c->type().FindField(fieldName)->read(*c));
  return std::nullopt;
}

std::optional<std::string> ScriptPlayer::Snapshot(Json& out) const {
  const SessionScript::Print& print = script_.print();
  Json fields = Json::object();
  for (size_t i = 0; i < print.fields.size(); ++i)
    if (auto e = ReadPrinted(print.fields[i], fields[print.fields[i]]))
      return script_.file() + ": /print/fields/" + std::to_string(i) + ": " + *e;
  Json prefs = Json::object();
  const Json stored = prefs_.ToJson();
  if (print.allPrefs) prefs = stored;
  for (const std::string& key : print.prefs)
    prefs[key] = stored.contains(key) ? stored[key] : Json();
  // `out` is first touched here, so a reference that cannot be read leaves it as it was.
  if (!print.fields.empty()) out["fields"] = std::move(fields);
  if (print.allPrefs || !print.prefs.empty()) out["prefs"] = std::move(prefs);
  return std::nullopt;
}

// ReadPrint makes sure both lists rise, so one cursor per list is enough. The loops pass
// everything that has come due, yet the frame yields one snapshot: with times 1.00 and 1.01 and a
// frame ending at 1.02, that snapshot stands for both.
void ScriptPlayer::EndFrame() {
  const SessionScript::Print& print = script_.print();
  const Clock& clock = runtime_.clock();
  bool due = false;
  while (timeSnapshots_ < print.at.size() && clock.time() + 1e-9 >= print.at[timeSnapshots_]) {
    ++timeSnapshots_;
    due = true;
  }
  while (frameSnapshots_ < print.atFrames.size() &&
         clock.frameCount() >= print.atFrames[frameSnapshots_]) {
    ++frameSnapshots_;
    due = true;
  }
  if (error_ || !due) return;
  Json snapshot = Json::object();
  // Rounds to microseconds so summed frame times print plainly: 0.30000000000000004 becomes 0.3.
  snapshot["time"] = std::round(clock.time() * 1e6) / 1e6;
  snapshot["frame"] = clock.frameCount();
  snapshot["scene"] = runtime_.scenes().activeName();
  snapshot["objects"] = runtime_.world().objectCount();
  // A field that cannot be read stops the session as a failed step does, and the unfinished
  // snapshot is dropped.
  if (auto e = Snapshot(snapshot)) {
    error_ = *e;
    return;
  }
  snapshots_.push_back(std::move(snapshot));
}

// The closing state is read afresh; the snapshots are those EndFrame stored. A script that asked
// for them gets the key even when none came due, as an empty list.
std::optional<std::string> ScriptPlayer::Report(Json& out) const {
  if (auto e = Snapshot(out)) return e;
  if (!script_.print().at.empty() || !script_.print().atFrames.empty())
    out["snapshots"] = snapshots_;
  return std::nullopt;
}

std::optional<std::string> ScriptPlayer::ApplyInput(InputSystem& target, const Value& input) {
  const Value::Map* map = input.map();
  if (!map)
    return "an input step is an object such as {\"tilt\": [0, -0.5]}, not " + input.KindName();
  // Changes go into a copy of the override and a list of events, handed over after the last part
  // has been checked, so a step refused halfway leaves no trace. Parts the step does not name keep
  // their state.
  InputOverride o = target.currentOverride();
  // Handled ahead of the loop so key order has no say: {"back": true, "clear": true} empties the
  // override, then sets back. A "clear" of false does nothing.
  if (const Value* clear = input.Find("clear")) {
    if (!BoolOf(*clear)) return "input clear: expected true or false";
    if (*BoolOf(*clear)) o = InputOverride{};
  }
  std::vector<InputEvent> events;
  for (const auto& [key, value] : *map) {
    if (key == "clear") continue;
    if (key == "tilt" || key == "joystick") {
      std::optional<Vec2>& part = key == "tilt" ? o.tilt : o.joystick;
      if (value.isNull()) {
        part.reset();
      } else if (auto pair = PairOf(value)) {
        part = pair;
      } else {
        return "input " + key + ": expected [x, y] or null, got " + value.KindName();
      }
    } else if (key == "fire") {
      const Value::Map* fire = value.map();
      if (!fire) return "input fire: expected {\"rockets\", \"gun\", \"missiles\"}";
      for (const auto& [name, held] : *fire) {
        // The index is the slot in `o.fire`. Slots the step does not name keep what they had.
        const int index = name == "rockets" ? 0 : name == "gun" ? 1 : name == "missiles" ? 2 : -1;
        if (index < 0) return "input fire: \"" + name + "\" is not rockets, gun or missiles";
        if (held.isNull())
          o.fire[index].reset();
        else if (const bool* b = BoolOf(held))
          o.fire[index] = *b;
        else
          return "input fire " + name + ": expected true, false or null";
      }
    } else if (key == "back") {
      const bool* b = BoolOf(value);
      if (!b) return "input back: expected true or false";
      o.back = *b;
    } else if (key == "keys") {
      const Value::Map* keys = value.map();
      if (!keys) return "input keys: expected {\"name\": true (down) or false (up)}";
      for (const auto& [name, down] : *keys) {
        const bool* b = BoolOf(down);
        if (!b) return "input keys " + name + ": expected true or false";
        events.push_back(InputEvent::Key(name, *b));
      }
    } else if (key == "pointer") {
      const Value* at = value.Find("at");
      auto where = at ? PairOf(*at) : std::nullopt;
      if (!where) return "input pointer: expected {\"at\": [x, y], \"down\": true or false}";
      // The motion carries the new position and the distance from the present one: from (100, 50)
      // to [120, 40] that is (20, -10). It is queued ahead of the button, so the press comes after
      // the move.
      events.push_back(InputEvent::MouseMotion(*where, *where - target.mousePosition()));
      if (const Value* down = value.Find("down")) {
        const bool* b = BoolOf(*down);
        if (!b) return "input pointer down: expected true or false";
        events.push_back(InputEvent::MouseButton(0, *b, *where));
      }
    } else {
      return "input: unknown part \"" + key +
             "\" (tilt, joystick, fire, back, keys, pointer, clear)";
    }
  }
  target.SetOverride(o);
  for (InputEvent& e : events) target.Push(std::move(e));
  return std::nullopt;
}

}  // namespace sky
