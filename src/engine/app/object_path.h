#pragma once

#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace sky {

// Finds an object by a lone name or by a path of names starting at an object of the first
// name ("UI Root/Camera/Pause"; a leading "/" starts at a root). Unlike the game's look-ups it
// sees inactive objects too, so a session can reach a menu before it is shown.
SceneObject* FindObjectAnywhere(const World& world, std::string_view path);
// How many objects that path reaches: every object of the first name, each with the rest of the
// path below it.
int CountObjectsAnywhere(const World& world, std::string_view path);
// The path of names from the object's root down to it.
std::string PathOf(const SceneObject& object);

}  // namespace sky
