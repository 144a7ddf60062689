/*
 * Turns a scene named by the user into a build index the list holds, trying an exact name before
 * it reads digits as an index.
 */
#include "engine/app/scene_choice.h"

namespace sky {

std::optional<int> ChooseScene(const SceneList& list, const Value& scene, std::string& error) {
  if (scene.isNull()) {
    error = "no scene given: use --scene NAME|INDEX";
    return std::nullopt;
  }
  std::optional<int> index;
  if (scene.isNumber()) {
    index = static_cast<int>(scene.number());
  } else if (const std::string* s = scene.string()) {
    if (const SceneEntry* e = list.ByName(*s)) return e->index;
    // Eight digits at most, so the largest value, 99999999, fits an int and std::stoi cannot
    // throw. Text such as "-1" or "3a" leaves the index unset and ends in the error below.
    if (!s->empty() && s->find_first_not_of("0123456789") == std::string::npos && s->size() < 9)
      index = std::stoi(*s);
  }
  if (index && list.ByIndex(*index)) return index;
  std::string known;
  for (const SceneEntry& e : list.entries())
    known += (known.empty() ? "" : ", ") + std::to_string(e.index) + " \"" + e.name + "\"";
  error = "no scene " +
          (scene.string() ? "\"" + *scene.string() + "\"" : std::to_string(scene.number())) +
          " in the scene list (" + (known.empty() ? "which is empty" : known) + ")";
  return std::nullopt;
}

std::optional<int> StartingScene(const SceneList& list) {
  if (list.ByIndex(0)) return 0;
  if (list.entries().empty()) return std::nullopt;
  return list.entries().front().index;
}

}  // namespace sky
