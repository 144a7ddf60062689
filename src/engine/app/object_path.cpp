#include "engine/app/object_path.h"

#include <vector>

namespace sky {

SceneObject* FindObjectAnywhere(const World& world, std::string_view path) {
  const bool rooted = !path.empty() && path.front() == '/';
  if (rooted) path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  // Depth first, roots in order, so the answer is the same from run to run.
  std::vector<SceneObject*> stack(world.roots().rbegin(), world.roots().rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->name() == first)
      if (SceneObject* found = o->transform().Find(rest)) return found;
    if (rooted) continue;
    auto children = o->transform().children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* p = object.transform().parent(); p; p = p->transform().parent())
    path = p->name() + "/" + path;
  return path;
}

}  // namespace sky
