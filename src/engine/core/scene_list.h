#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky {

struct SceneEntry {
  int index = 0;
  std::string name;
  std::string file;  // path of the scene file
};

// The scenes a build ships, by build index and name, and which one is active.
class SceneList {
 public:
  void Set(std::vector<SceneEntry> entries) { entries_ = std::move(entries); }
  const std::vector<SceneEntry>& entries() const { return entries_; }
  const SceneEntry* ByIndex(int index) const {
    for (const auto& e : entries_)
      if (e.index == index) return &e;
    return nullptr;
  }
  const SceneEntry* ByName(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  int activeIndex() const { return active_; }
  const std::string& activeName() const {
    static const std::string none;
    const SceneEntry* e = ByIndex(active_);
    return e ? e->name : none;
  }
  void SetActive(int index) { active_ = index; }

 private:
  std::vector<SceneEntry> entries_;
  int active_ = -1;
};

}  // namespace sky
