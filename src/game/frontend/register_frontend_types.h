#pragma once

namespace sky {

// Makes the menu, level list, loading and settings behaviours known by name to scene files.
void RegisterFrontendTypes();

}  // namespace sky
