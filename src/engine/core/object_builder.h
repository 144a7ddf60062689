#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_desc.h"
#include "engine/core/world.h"
#include "platform/reflect.h"

namespace sky {

// Builds staged objects from stored descriptions and binds their references once everything
// is built. References are paths of names from a built root ("UI Root/Camera/Pause"), paths
// inside the object being built ("weapon/Missile", "." for itself), ids ("#radar"), or, for
// copies, handles of the original's objects.
class ObjectBuilder final : public LoadContext {
 public:
  using TemplateLookup = sky::TemplateLookup;

  ObjectBuilder(World& world, TemplateLookup templates);
  ~ObjectBuilder() override;

  // A staged root built from `desc`; nothing runs until it is placed.
  SceneObject* Build(const ObjectDesc& desc);
  // Binds every reference. On error every built object is discarded and the text says which
  // file, which JSON pointer and why.
  std::optional<std::string> Finish();
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Copies map the original's handles onto the new objects.
  void MapHandle(Handle original, Object* copy) { remap_[original.index] = {original, copy}; }

  void DeferReference(const Value& reference, Bind bind) override;
  std::optional<std::string> ResolveTemplate(const Value& reference, Template& out) override;

 private:
  struct Pending {
    Value reference;
    Bind bind;
    std::string file;
    std::string where;
    SceneObject* scope;
  };
  SceneObject* BuildTree(const ObjectDesc& desc, SceneObject* parent, SceneObject* scope);
  Object* Lookup(const Value& reference, SceneObject* scope, std::string& error) const;
  std::string Place(const std::string& file, const std::string& where) const;

  World& world_;
  TemplateLookup templates_;
  std::vector<SceneObject*> roots_;
  std::vector<Pending> pending_;
  std::map<std::string, Object*, std::less<>> ids_;
  std::map<uint32_t, std::pair<Handle, Object*>> remap_;
  std::vector<std::string> errors_;
  std::string file_;
  std::string where_;
  SceneObject* scope_ = nullptr;
  bool finished_ = false;
};

}  // namespace sky
