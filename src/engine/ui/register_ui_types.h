#pragma once

namespace sky {

// Makes the screen UI types known by name, for scene files and templates.
void RegisterUiTypes();

}  // namespace sky
