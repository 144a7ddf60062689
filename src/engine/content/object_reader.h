#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/field_check_context.h"
#include "engine/content/json_file.h"
#include "engine/core/object_desc.h"
#include "platform/reflect.h"

namespace sky {

class TemplateLibrary;

// Turns the objects of one scene or template file into stored objects, template instances
// expanded, every value checked. Any fault throws ContentError naming the file, the JSON pointer
// and the reason (a component whose values break its class's content contract too); nothing is
// built here.
//
// An object: {"name", "tag", "layer" (name or number), "active", "position", "rotation" (degrees),
// "scale", "id", "components": [{"type", "id", "enabled", "fields": {...}}], "children": [...]}.
// An instance: {"template": "name", any object key as an override, "fields":
// {"Type.field": value, "child/path:Type.field": value}, "children": [extra children]}.
class ObjectReader {
 public:
  ObjectReader(TemplateLibrary& templates, std::string file);

  // The root objects of a scene file, {"objects": [...]}.
  std::vector<ObjectDesc> ReadScene(const Json& file);
  // The one object of a template file; it is named after the template unless it says otherwise.
  ObjectDesc ReadTemplate(const Json& file, std::string_view templateName);

 private:
  ObjectDesc ReadObject(const Json& j, const std::string& where);
  ObjectDesc ReadInstance(const Json& j, const std::string& where);
  // The keys plain objects and instances share; returns false for a key it does not know.
  bool ReadCommonKey(const std::string& key, const Json& value, const std::string& where,
                     ObjectDesc& d);
  ComponentDesc ReadComponent(const Json& j, const std::string& where);
  FieldSetting ReadField(const TypeDesc& type, Component& scratch, const std::string& name,
                         const Json& value, const std::string& where);
  // Returns the component the override changed.
  ComponentDesc& ApplyOverride(ObjectDesc& instance, const std::string& key, const Json& value,
                               const std::string& where);
  // Refuses a component whose values break its class's content contract.
  void CheckContent(const ComponentDesc& c, const std::string& where);
  const TypeDesc& ComponentType(const Json& name, const std::string& where) const;
  void ClaimId(const std::string& id, const std::string& where);
  [[noreturn]] void Fail(const std::string& where, const std::string& reason) const;

  TemplateLibrary& templates_;
  FieldCheckContext check_;
  std::string file_;
  std::map<std::string, std::string, std::less<>> ids_;  // id -> where it was given
};

}  // namespace sky
