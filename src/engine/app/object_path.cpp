/*
 * Looks up objects by name path over the whole world, inactive ones included. VisitPath does the
 * walk, and its callback decides whether to stop at the first hit, as the finder does, or go on,
 * as the counter does.
 */
#include "engine/app/object_path.h"

#include <vector>

namespace sky {

namespace {

// Visits the objects the path reaches, depth first and roots in order, so the order is the same
// from run to run, until `found` returns true.
template <class Found>
void VisitPath(const World& world, std::string_view path, Found found) {
  const bool rooted = !path.empty() && path.front() == '/';
  if (rooted) path.remove_prefix(1);
  if (path.empty()) return;
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  // The stack gives back its last entry first, so roots and children are pushed in reverse to be
  // visited in their own order.
  std::vector<SceneObject*> stack(world.roots().rbegin(), world.roots().rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->name() == first)
      if (SceneObject* reached = o->transform().Find(rest))
        if (found(reached)) return;
    // A leading "/" limits the first name to roots. Otherwise the walk continues even below a
    // match, so nested objects of that name are tried too.
    if (rooted) continue;
    auto children = o->transform().children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

}  // namespace

SceneObject* FindObjectAnywhere(const World& world, std::string_view path) {
  SceneObject* first = nullptr;
  VisitPath(world, path, [&](SceneObject* o) {
    first = o;
    return true;
  });
  return first;
}

int CountObjectsAnywhere(const World& world, std::string_view path) {
  int n = 0;
  VisitPath(world, path, [&](SceneObject*) {
    ++n;
    return false;
  });
  return n;
}

std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* p = object.transform().parent(); p; p = p->transform().parent())
    path = p->name() + "/" + path;
  return path;
}

}  // namespace sky
