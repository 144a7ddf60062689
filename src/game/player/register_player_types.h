#pragma once

namespace sky {

// Makes the gunship's behaviours (flight, weapons, projectiles, cameras) known by name to scene
// and template files.
void RegisterPlayerTypes();

}  // namespace sky
