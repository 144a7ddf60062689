#pragma once

namespace sky {

// Makes the enemy forces' behaviours (pilots, drivers, gunners, patrol routes) known by name to
// scene and template files.
void RegisterEnemyTypes();

}  // namespace sky
