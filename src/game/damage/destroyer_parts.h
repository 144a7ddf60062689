#pragma once

#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace sky {

// What the destroyers of ground units, guns and ships share: switching off the unit's driving,
// aiming and firing (behaviours of the enemy forces, found by their type names), fire and
// explosions at the unit's blame points, burnt paint, loose parts handed to physics and the kill
// reward.
namespace destroyer {

// The first behaviour of that type (or a type derived from it) on the object, switched off or not.
Component* Find(const SceneObject& object, std::string_view typeName);
// Switches that behaviour off on the object; an object without one is left alone.
void SwitchOff(const SceneObject* object, std::string_view typeName);
// The same on each listed object.
void SwitchOffEach(const std::vector<Ref<SceneObject>>& objects, std::string_view typeName);

// A copy of the effect at every blame point, unrotated; with `attachTo` the copies ride along
// with it and go after `lifetime` seconds.
void SpawnAtPoints(const Template& effect, const std::vector<Ref<SceneObject>>& points,
                   SceneObject* attachTo = nullptr, float lifetime = 0);
// Each listed renderer gets the burnt texture of the same index; renderers past the end of the
// textures keep their paint.
void Burn(const std::vector<Ref<Renderer>>& renderers, const std::vector<Texture>& textures);
// Every body on the object and its active descendants stops being kinematic.
void Loosen(SceneObject& object);
// Adds the kill reward to the mission's running total and counts the unit's kill.
void PayReward(const SceneObject& unit, int reward);
}  // namespace destroyer
}  // namespace sky
