#pragma once

namespace sky {

// Makes the mission flow's behaviours known by name to scene files.
void RegisterMissionTypes();

}  // namespace sky
