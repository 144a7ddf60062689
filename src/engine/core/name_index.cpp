/*
 * Keeps each group as a vector in joining order plus a map from object to position, so that
 * leaving only blanks a place and the other positions stay valid.
 */
#include "engine/core/name_index.h"

namespace sky {

void NameIndex::Add(std::string_view key, SceneObject* object) {
  auto it = groups_.find(key);
  if (it == groups_.end()) it = groups_.emplace(std::string(key), Group{}).first;
  Group& group = it->second;
  // The size before the push is the index the object is about to take. A second Add under the same
  // key changes nothing.
  if (!group.slot.emplace(object, group.members.size()).second) return;
  group.members.push_back(object);
}

void NameIndex::Remove(std::string_view key, SceneObject* object) {
  auto it = groups_.find(key);
  if (it == groups_.end()) return;
  Group& group = it->second;
  const auto found = group.slot.find(object);
  if (found == group.slot.end()) return;
  group.members[found->second] = nullptr;
  group.slot.erase(found);
  ++group.holes;
  if (group.slot.empty()) {
    groups_.erase(it);
    return;
  }
  // Closing the gaps once they outnumber the members keeps every removal cheap on average.
  if (group.holes * 2 > group.members.size()) {
    // With 5 places, the third removal gives 3 * 2 > 5, and the 2 members left move to places 0
    // and 1 in their old order.
    size_t kept = 0;
    for (SceneObject* member : group.members) {
      if (!member) continue;
      group.slot[member] = kept;
      group.members[kept++] = member;
    }
    group.members.resize(kept);
    group.holes = 0;
  }
}

// Don't Add or Remove under this key while walking the result: the vector may be reallocated,
// compacted or erased with its group.
const std::vector<SceneObject*>* NameIndex::Get(std::string_view key) const {
  auto it = groups_.find(key);
  return it == groups_.end() ? nullptr : &it->second.members;
}

}  // namespace sky
