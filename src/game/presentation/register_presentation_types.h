#pragma once

namespace sky {

// Makes the presentation extras known by name to scene files.
void RegisterPresentationTypes();

}  // namespace sky
