#pragma once

namespace sky {

// Makes the enemy damage behaviours (hit points, health bars, wrecks, radar) known by name to
// scene and template files.
void RegisterDamageTypes();

}  // namespace sky
