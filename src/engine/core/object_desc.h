#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

struct FieldDesc;

// Finds a template by name for an object being built; nullopt and an error text when there is
// none.
using TemplateLookup =
    std::function<std::optional<Template>(std::string_view name, std::string& error)>;

// A field value as a scene or template file gives it; `where` is its JSON pointer. `file` is
// set when the value comes from another file than its object (a template instance's override).
struct FieldSetting {
  const FieldDesc* field = nullptr;
  Value value;
  std::string where;
  std::string file{};  // braces: older three-value settings stay valid
};

struct ComponentDesc {
  const TypeDesc* type = nullptr;
  std::vector<FieldSetting> fields;
  bool enabled = true;
  std::string id;
  std::string where;
};

// A scene object as stored: what a scene file lists and what a template holds.
struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::string id;
  std::string file;   // where it was read from, for error messages
  std::string where;  // its JSON pointer
  // The root of a template instance: paths in its references start here, not at the root of
  // the whole hierarchy being built.
  bool scopeRoot = false;
};

// The stored form of a live object, for copying it.
ObjectDesc DescribeObject(const SceneObject& object);

}  // namespace sky
