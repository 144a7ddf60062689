#pragma once

namespace sky {

// Makes the classic campaign's screens and mission rules known by name to scene files.
void RegisterClassicTypes();

}  // namespace sky
