#pragma once

#include <optional>
#include <string>

#include "engine/core/scene_list.h"
#include "platform/reflect.h"

namespace sky {

// The build index of the scene `scene` names: a build index (a number, or digits in a string)
// or a scene name. Null with an error line listing the known scenes when there is no such
// scene; null with "no scene given" when `scene` is null.
std::optional<int> ChooseScene(const SceneList& list, const Value& scene, std::string& error);

// The scene a game starts at when none is asked for: build index 0 (the main menu) when the
// list has it, else its first entry; null when the list is empty.
std::optional<int> StartingScene(const SceneList& list);

}  // namespace sky
