#pragma once

namespace sky {

// Makes the stored-progress and shared-state behaviours known by name to scene files.
void RegisterStateTypes();

}  // namespace sky
