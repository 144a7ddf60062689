/*
 * Runs a button's configured call by reflection and converts that call to and from its map form.
 * Invoke looks everything up afresh by name on each press, so a bad name shows up as a logged
 * error then, not at load.
 */
#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

void ButtonAction::Invoke() const {
  // An action without a method counts as unset and does nothing, without an error.
  if (method.empty()) return;
  SceneObject* object = target.get();
  if (!object) {
    LogError("button action " + method + ": its target is gone");
    return;
  }
  const TypeDesc* wanted = component.empty() ? nullptr : TypeRegistry::Find(component);
  if (!component.empty() && !wanted) {
    LogError("button action " + method + ": there is no component type " + component);
    return;
  }
  for (Component* c : object->components()) {
    // With a component named, that type and those derived from it qualify; otherwise only
    // behaviours do.
    if (wanted ? !c->type().IsA(*wanted) : !c->type().isBehaviour) continue;
    if (!c->type().FindMethod(method)) continue;
    MethodCall r = object->world().Call(*c, method, argument);
    if (r.error) LogError("button action " + method + " on " + object->name() + ": " + *r.error);
    // Only the first match in component order is called, even when that call fails.
    return;
  }
  LogError("button action: " + object->name() + " has no " +
           (component.empty() ? std::string("behaviour") : component) + " with a method " + method);
}

FieldError FieldTraits<ButtonAction>::Assign(ButtonAction& f, const Value& v, LoadContext& ctx) {
  // Resetting first means keys left out fall back to defaults, and null leaves an empty action.
  f = ButtonAction();
  if (v.isNull()) return std::nullopt;
  const Value::Map* map = v.map();
  if (!map) return "expected {\"target\", \"method\", ...}, got " + v.KindName();
  for (const auto& [key, value] : *map) {
    if (key == "target") {
      if (auto e = FieldTraits<Ref<SceneObject>>::Assign(f.target, value, ctx)) return e;
    } else if (key == "component" || key == "method") {
      const std::string* s = value.string();
      if (!s) return key + ": expected a string, got " + value.KindName();
      (key == "method" ? f.method : f.component) = *s;
    } else if (key == "argument") {
      f.argument = value;
    } else {
      // Unknown keys are errors, so a misspelt key is reported rather than ignored.
      return "unknown key \"" + key + "\" (a button action has target, component, method, " +
             "argument)";
    }
  }
  return std::nullopt;
}

Value FieldTraits<ButtonAction>::Read(const ButtonAction& f) {
  return Value::Map{{"target", FieldTraits<Ref<SceneObject>>::Read(f.target)},
                    {"component", f.component},
                    {"method", f.method},
                    {"argument", f.argument}};
}

}  // namespace sky
