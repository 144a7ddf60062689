#include "engine/core/name_index.h"

#include <algorithm>

namespace sky {

void NameIndex::Add(std::string_view key, SceneObject* object) {
  auto it = groups_.find(key);
  if (it == groups_.end())
    it = groups_.emplace(std::string(key), std::vector<SceneObject*>{}).first;
  it->second.push_back(object);
}

void NameIndex::Remove(std::string_view key, SceneObject* object) {
  auto it = groups_.find(key);
  if (it == groups_.end()) return;
  auto& group = it->second;
  auto pos = std::find(group.begin(), group.end(), object);
  if (pos != group.end()) group.erase(pos);
  if (group.empty()) groups_.erase(it);
}

const std::vector<SceneObject*>* NameIndex::Get(std::string_view key) const {
  auto it = groups_.find(key);
  return it == groups_.end() ? nullptr : &it->second;
}

}  // namespace sky
