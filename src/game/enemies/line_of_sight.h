#pragma once

#include "platform/scene.h"

namespace sky {

// Whether a gunner at `from` sees the player: a probe toward him, `range` long, that ends on
// the gunship (an object on the layer named "Player") or on nothing. The gunner's own unit
// (the nearest object at or above `self` that takes hits, and its parts) and projectiles in flight do not block the view.
bool ClearLineOfSight(Vec3 from, Vec3 to, float range, const SceneObject& self);

}  // namespace sky
