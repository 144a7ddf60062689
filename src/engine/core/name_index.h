#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sky {

class SceneObject;

// Objects grouped by a string (their name or their tag), so that a search costs the number of
// objects with that string rather than the size of the scene. Order within a group is the order
// in which the objects joined it.
class NameIndex {
 public:
  void Add(std::string_view key, SceneObject* object);
  void Remove(std::string_view key, SceneObject* object);
  const std::vector<SceneObject*>* Get(std::string_view key) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<SceneObject*>, Hash, std::equal_to<>> groups_;
};

}  // namespace sky
