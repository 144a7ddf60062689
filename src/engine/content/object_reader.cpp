/*
 * Walks parsed JSON recursively into ObjectDesc trees and stops at the first fault. An object with
 * a "template" key goes to ReadInstance, which copies the template's stored object and lays the
 * instance's keys over it; other objects are filled key by key, and both ways share ReadCommonKey.
 * Field values are assigned to throwaway components as they are read, so a bad value is reported
 * at its own place, and the class's content check follows once the component is complete. `where`
 * grows by one pointer step per level. Claimed ids last as long as the reader, so use one reader
 * per file.
 */
#include "engine/content/object_reader.h"

#include <algorithm>
#include <utility>

#include "engine/base/nearest_name.h"
#include "engine/content/content_error.h"
#include "engine/content/json_value.h"
#include "engine/content/template_library.h"
#include "platform/reflect.h"

namespace sky {
namespace {

// These lists only feed the suggestions in error messages. Which keys are accepted is decided by
// the branches in ReadCommonKey and ReadComponent, so a new key has to be added in both places.
const std::vector<std::string> kObjectKeys = {"name",       "tag",      "layer", "active",
                                              "position",   "rotation", "scale", "id",
                                              "components", "children"};
const std::vector<std::string> kComponentKeys = {"type", "id", "enabled", "fields"};

std::vector<std::string> InstanceKeys() {
  std::vector<std::string> keys = kObjectKeys;
  keys.push_back("template");
  keys.push_back("fields");
  return keys;
}

// Layers without a name are left out, since they can only be given by number and would make empty
// suggestions.
std::vector<std::string> LayerNames() {
  std::vector<std::string> names;
  for (int i = 0; i < Layers::kCount; ++i)
    if (!Layers::LayerToName(i).empty()) names.emplace_back(Layers::LayerToName(i));
  return names;
}

std::vector<std::string> TypeNames() {
  std::vector<std::string> names;
  for (const TypeDesc* t : TypeRegistry::All()) names.push_back(t->name);
  return names;
}

}  // namespace

ObjectReader::ObjectReader(TemplateLibrary& templates, std::string file)
    : templates_(templates), check_(templates), file_(std::move(file)) {}

// An empty pointer stands for the whole document and is printed as "/".
void ObjectReader::Fail(const std::string& where, const std::string& reason) const {
  throw ContentError(file_ + ": " + (where.empty() ? std::string("/") : where) + ": " + reason);
}

std::vector<ObjectDesc> ObjectReader::ReadScene(const Json& file) {
  if (!file.is_object()) Fail("", "a scene file is {\"objects\": [...]}, not " + KindOf(file));
  // Unknown keys are looked for before "objects" is, so a misspelled "object" is reported as the
  // unknown key it is and not as a missing list.
  for (const auto& [key, value] : file.items())
    if (key != "objects") Fail(PointerStep(key), "unknown key \"" + key + "\" in a scene file");
  const auto objects = file.find("objects");
  if (objects == file.end()) Fail("", "a scene file needs \"objects\": [...]");
  if (!objects->is_array()) Fail("/objects", "expected a list of objects, got " + KindOf(*objects));
  std::vector<ObjectDesc> roots;
  for (size_t i = 0; i < objects->size(); ++i)
    roots.push_back(ReadObject((*objects)[i], "/objects/" + std::to_string(i)));
  return roots;
}

ObjectDesc ObjectReader::ReadTemplate(const Json& file, std::string_view templateName) {
  // Asked before reading, because ReadObject fills in a default name that could not be told from a
  // given one afterwards. A template that is itself an instance and gives no name is also named
  // after its own file here, not after the template it instances.
  const bool named = file.is_object() && file.contains("name");
  ObjectDesc d = ReadObject(file, "");
  if (!named) d.name = std::string(templateName);
  return d;
}

ObjectDesc ObjectReader::ReadObject(const Json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "expected an object, got " + KindOf(j));
  // Decided before the loop, so "template" may stand anywhere among the keys.
  if (j.contains("template")) return ReadInstance(j, where);
  ObjectDesc d;
  d.name = "GameObject";
  d.file = file_;
  d.where = where;
  for (const auto& [key, value] : j.items()) {
    const std::string at = where + PointerStep(key);
    if (ReadCommonKey(key, value, at, d)) continue;
    // Known in an instance but not here, so it gets its own explanation instead of a spelling
    // suggestion.
    if (key == "fields")
      Fail(at, "\"fields\" overrides a template's values; here they go in the components");
    Fail(at, "unknown key \"" + key + "\" in an object" + DidYouMean(key, kObjectKeys));
  }
  return d;
}

// Returns false only for a key it does not know, which lets each caller word that error with its
// own list of keys. A known key with a bad value does not return: Fail throws.
bool ObjectReader::ReadCommonKey(const std::string& key, const Json& value,
                                 const std::string& where, ObjectDesc& d) {
  auto vec3 = [&](Vec3& out) {
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_number(); }))
      Fail(where, "expected [x, y, z], got " + KindOf(value) +
                      (value.is_array() ? " of " + std::to_string(value.size()) : ""));
    float n[3];
    // Each number is checked on its own so that a refused one is named by its index, as in
    // "/objects/0/position/1". `out` is written only after all three have passed.
    for (size_t i = 0; i < 3; ++i) {
      double number = 0;
      if (auto e = detail::ExpectNumber(ToValue(value[i]), number))
        Fail(where + "/" + std::to_string(i), *e);
      n[i] = static_cast<float>(number);
    }
    out = {n[0], n[1], n[2]};
  };
  if (key == "name" || key == "tag") {
    if (!value.is_string()) Fail(where, "expected a string, got " + KindOf(value));
    (key == "name" ? d.name : d.tag) = value.get<std::string>();
  } else if (key == "layer") {
    // Also true for unsigned numbers. The range is tested on 64 bits before narrowing to int, so
    // 4294967296 is refused and does not wrap round to layer 0.
    if (value.is_number_integer()) {
      const int64_t layer = value.get<int64_t>();
      if (layer < 0 || layer >= Layers::kCount)
        Fail(where, "layers are numbered 0 to " + std::to_string(Layers::kCount - 1) + ", not " +
                        std::to_string(layer));
      d.layer = static_cast<int>(layer);
    } else if (value.is_string()) {
      const std::string name = value.get<std::string>();
      // A negative result means that no layer has this name.
      d.layer = Layers::NameToLayer(name);
      if (d.layer < 0)
        Fail(where, "no layer named \"" + name + "\"" + DidYouMean(name, LayerNames()));
    } else {
      Fail(where, "expected a layer name or number, got " + KindOf(value));
    }
  } else if (key == "active") {
    if (!value.is_boolean()) Fail(where, "expected true or false, got " + KindOf(value));
    d.active = value.get<bool>();
  } else if (key == "position") {
    vec3(d.position);
  } else if (key == "rotation") {
    Vec3 degrees;
    vec3(degrees);
    // The file gives angles per axis, the stored object keeps a quaternion.
    d.rotation = Quat::Euler(degrees);
  } else if (key == "scale") {
    vec3(d.scale);
  } else if (key == "id") {
    if (!value.is_string() || value.get<std::string>().empty())
      Fail(where, "expected an id string, got " + KindOf(value));
    d.id = value.get<std::string>();
    // Object and component ids are claimed from the same set, so an object and a component in one
    // file cannot share an id.
    ClaimId(d.id, where);
  } else if (key == "components") {
    if (!value.is_array()) Fail(where, "expected a list of components, got " + KindOf(value));
    for (size_t i = 0; i < value.size(); ++i)
      d.components.push_back(ReadComponent(value[i], where + "/" + std::to_string(i)));
  } else if (key == "children") {
    if (!value.is_array()) Fail(where, "expected a list of objects, got " + KindOf(value));
    for (size_t i = 0; i < value.size(); ++i)
      d.children.push_back(ReadObject(value[i], where + "/" + std::to_string(i)));
  } else {
    return false;
  }
  return true;
}

// Builds an instance in three passes: copy the template, apply the instance's own keys, then apply
// the overrides under "fields". The copy keeps the template's `file` and `where`, as neither is
// set here.
ObjectDesc ObjectReader::ReadInstance(const Json& j, const std::string& where) {
  const Json& nameJson = j["template"];
  const std::string at = where + "/template";
  if (!nameJson.is_string()) Fail(at, "expected a template name, got " + KindOf(nameJson));
  const std::string name = nameJson.get<std::string>();
  // Has to come before Desc() is asked, to report the cycle at this place in the file and with its
  // whole chain.
  const auto& reading = templates_.reading();
  if (auto it = std::find(reading.begin(), reading.end(), name); it != reading.end()) {
    std::string chain;
    // Starts at the first occurrence of the name, so templates that merely lead into the cycle are
    // left out. If "tank" instances "turret" and "turret" instances "tank", the list is tank,
    // turret and the message ends in "tank -> turret -> tank".
    for (; it != reading.end(); ++it) chain += *it + " -> ";
    Fail(at, "templates instance each other in a cycle: " + chain + name);
  }
  if (!templates_.Exists(name))
    Fail(at, "no template named \"" + name + "\"" + DidYouMean(name, templates_.Names()));

  // Must be a copy: the library keeps the stored object and hands the same one to later instances.
  // Ids inside it were claimed by the reader of the template's file, not in `ids_` here, so a
  // second instance of the template in this file raises no duplicate.
  ObjectDesc d = *templates_.Desc(name);
  d.scopeRoot = true;
  // The instance's own keys first, then the overrides of values inside it.
  const Json* overrides = nullptr;
  for (const auto& [key, value] : j.items()) {
    const std::string keyAt = where + PointerStep(key);
    if (key == "template") continue;
    if (key == "fields") {
      if (!value.is_object())
        Fail(keyAt, "expected {\"Type.field\": value, ...}, got " + KindOf(value));
      // Held back until the other keys are done, so that overrides can also reach components and
      // children this instance adds, whatever the order of keys in the file.
      overrides = &value;
      continue;
    }
    if (key == "components" || key == "children") {
      // Added to what the template has, read as this file's own.
      ObjectDesc extra;
      ReadCommonKey(key, value, keyAt, extra);
      for (auto& c : extra.components) d.components.push_back(std::move(c));
      for (auto& c : extra.children) d.children.push_back(std::move(c));
      continue;
    }
    if (!ReadCommonKey(key, value, keyAt, d))
      Fail(keyAt,
           "unknown key \"" + key + "\" in a template instance" + DidYouMean(key, InstanceKeys()));
  }
  if (overrides) {
    // Checked once all are set: one override may complete what another needs.
    std::vector<std::pair<const ComponentDesc*, std::string>> changed;
    for (const auto& [key, value] : overrides->items()) {
      const std::string keyAt = where + "/fields" + PointerStep(key);
      // The pointers kept here stay valid because ApplyOverride changes fields and flags inside
      // components but never adds a component or a child, which could move them.
      changed.emplace_back(&ApplyOverride(d, key, value, keyAt), keyAt);
    }
    // A component changed by two overrides is checked twice with the same outcome; a fault is
    // reported at the first override that touched it.
    for (const auto& [component, keyAt] : changed) CheckContent(*component, keyAt);
  }
  return d;
}

// Splits the key, walks down to the child, finds the component and stores the value.
// "hull/gun:Cannon.damage" gives the path "hull/gun", the type "Cannon" and the field "damage";
// without a colon the path is empty and the instance itself is the target.
ComponentDesc& ObjectReader::ApplyOverride(ObjectDesc& instance, const std::string& key,
                                           const Json& value, const std::string& where) {
  // The last colon splits, so child names may contain colons themselves.
  const size_t colon = key.rfind(':');
  const std::string path = colon == std::string::npos ? std::string() : key.substr(0, colon);
  const std::string member = colon == std::string::npos ? key : key.substr(colon + 1);
  // Splits at the first dot; later dots would belong to the field name.
  const size_t dot = member.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
    Fail(where,
         "an override is named \"Type.field\" or \"child/path:Type.field\", not \"" + key + "\"");
  const std::string typeName = member.substr(0, dot);
  const std::string fieldName = member.substr(dot + 1);

  ObjectDesc* target = &instance;
  // For "hull/gun" (8 characters) the first round takes "hull" and sets `start` to 5, the second
  // takes "gun" and sets it to 9, which ends the loop. A trailing slash leaves one more round that
  // looks for a child with an empty name.
  for (size_t start = 0; !path.empty() && start <= path.size();) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    // Among children of the same name the first one is taken.
    auto it = std::find_if(target->children.begin(), target->children.end(),
                           [&](const ObjectDesc& c) { return c.name == part; });
    if (it == target->children.end()) {
      std::vector<std::string> names;
      for (const ObjectDesc& c : target->children) names.push_back(c.name);
      Fail(where,
           "\"" + target->name + "\" has no child \"" + part + "\"" + DidYouMean(part, names));
    }
    target = &*it;
    start = slash + 1;
  }

  const TypeDesc* type = TypeRegistry::Find(typeName);
  if (!type)
    Fail(where, "unknown component type \"" + typeName + "\"" + DidYouMean(typeName, TypeNames()));
  // A base type's name matches a component derived from it. The first match in order wins, and the
  // template's components come before those the instance adds.
  auto component = std::find_if(target->components.begin(), target->components.end(),
                                [&](const ComponentDesc& c) { return c.type->IsA(*type); });
  if (component == target->components.end())
    Fail(where, "\"" + target->name + "\" has no " + typeName + " component");
  // "Type.enabled" switches the template's component on or off in this instance only.
  if (fieldName == "enabled" && !component->type->FindField(fieldName)) {
    if (!value.is_boolean()) Fail(where, "expected true or false, got " + KindOf(value));
    component->enabled = value.get<bool>();
    return *component;
  }
  // Only there to try the value on; it is dropped afterwards. It is made from the component's
  // actual type, so a field is looked up there even when the key names a base type.
  auto scratch = component->type->create();
  FieldSetting setting = ReadField(*component->type, *scratch, fieldName, value, where);
  // The component may come from the template's file while `where` points into this one, so the
  // setting has to carry its file too.
  setting.file = file_;
  // An override replaces the template's setting instead of adding a second one for the same field.
  // If two keys reach the same field, the later one stays.
  auto same = std::find_if(component->fields.begin(), component->fields.end(),
                           [&](const FieldSetting& f) { return f.field == setting.field; });
  if (same != component->fields.end())
    *same = std::move(setting);
  else
    component->fields.push_back(std::move(setting));
  return *component;
}

// Replays the stored settings on a fresh component and asks the class whether they fit together.
// Classes without such a check are skipped.
void ObjectReader::CheckContent(const ComponentDesc& c, const std::string& where) {
  if (!c.type->contentFault) return;
  auto scratch = c.type->create();
  for (const FieldSetting& f : c.fields) {
    // The result is not looked at because each value already passed the same assignment in
    // ReadField. The call after it clears the context, so that nothing left there is blamed on the
    // next field read.
    f.field->assign(*scratch, f.value, check_);
    check_.TakeReferenceError();
  }
  if (auto fault = c.type->contentFault(*scratch)) Fail(where, c.type->name + ": " + *fault);
}

// Refuses types without a `create` function. ReadComponent, ApplyOverride and CheckContent call it
// without asking, so they depend on component types having come through here.
const TypeDesc& ObjectReader::ComponentType(const Json& name, const std::string& where) const {
  if (!name.is_string()) Fail(where, "expected a component type name, got " + KindOf(name));
  const std::string n = name.get<std::string>();
  const TypeDesc* type = TypeRegistry::Find(n);
  if (!type) Fail(where, "unknown component type \"" + n + "\"" + DidYouMean(n, TypeNames()));
  if (!type->create)
    Fail(where, n + " cannot be added to an object: it only underlies other types");
  return *type;
}

ComponentDesc ObjectReader::ReadComponent(const Json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "expected a component {\"type\": ...}, got " + KindOf(j));
  // Looked up ahead of the loop because "fields" needs the type and may stand before it in the
  // file.
  const auto typeJson = j.find("type");
  if (typeJson == j.end()) Fail(where, "a component needs a \"type\"");
  ComponentDesc c;
  c.type = &ComponentType(*typeJson, where + "/type");
  c.where = where;
  for (const auto& [key, value] : j.items()) {
    const std::string at = where + PointerStep(key);
    if (key == "type") continue;
    if (key == "id") {
      if (!value.is_string() || value.get<std::string>().empty())
        Fail(at, "expected an id string, got " + KindOf(value));
      c.id = value.get<std::string>();
      ClaimId(c.id, at);
    } else if (key == "enabled") {
      if (!value.is_boolean()) Fail(at, "expected true or false, got " + KindOf(value));
      c.enabled = value.get<bool>();
    } else if (key == "fields") {
      if (!value.is_object()) Fail(at, "expected {\"field\": value, ...}, got " + KindOf(value));
      // One scratch component takes the fields in file order, so each is assigned on top of those
      // before it.
      auto scratch = c.type->create();
      for (const auto& [name, fieldValue] : value.items())
        c.fields.push_back(ReadField(*c.type, *scratch, name, fieldValue, at + PointerStep(name)));
    } else {
      Fail(at, "unknown key \"" + key + "\" in a component" + DidYouMean(key, kComponentKeys));
    }
  }
  // Runs after all keys, even when there are no "fields", so a class can also refuse its bare
  // defaults. The fault is placed at the component because it may concern several fields together.
  CheckContent(c, where);
  return c;
}

FieldSetting ObjectReader::ReadField(const TypeDesc& type, Component& scratch,
                                     const std::string& name, const Json& value,
                                     const std::string& where) {
  const FieldDesc* field = type.FindField(name);
  if (!field) {
    std::vector<std::string> names;
    for (const FieldDesc& f : type.fields) names.push_back(f.name);
    Fail(where, type.name + " has no field \"" + name + "\"" + DidYouMean(name, names));
  }
  FieldSetting setting{field, ToValue(value), where, {}};
  // A wrong value comes back from assign() itself, but a malformed reference is only noted in the
  // context, so both have to be asked.
  if (auto e = field->assign(scratch, setting.value, check_)) Fail(where, *e);
  if (auto e = check_.TakeReferenceError()) Fail(where, *e);
  return setting;
}

void ObjectReader::ClaimId(const std::string& id, const std::string& where) {
  // emplace() leaves an existing entry alone, so on a duplicate `it->second` still tells where the
  // id was first given.
  auto [it, fresh] = ids_.emplace(id, where);
  if (!fresh) Fail(where, "the id \"" + id + "\" is already given at " + it->second);
}

}  // namespace sky
