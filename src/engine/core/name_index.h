#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sky {

class SceneObject;

// Objects grouped by a string (their name or their tag), so that a search costs the number of
// objects with that string rather than the size of the scene. Order within a group is the order
// in which the objects joined it. Joining and leaving take constant time however large a group
// grows (a scene of a hundred thousand "Bullet"s loads and unloads as fast as a varied one).
class NameIndex {
 public:
  void Add(std::string_view key, SceneObject* object);
  void Remove(std::string_view key, SceneObject* object);
  // The group in joining order; places left by objects that have gone hold nullptr.
  const std::vector<SceneObject*>* Get(std::string_view key) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Group {
    std::vector<SceneObject*> members;
    std::unordered_map<const SceneObject*, size_t> slot;  // where each member stands
    size_t holes = 0;
  };
  std::unordered_map<std::string, Group, Hash, std::equal_to<>> groups_;
};

}  // namespace sky
