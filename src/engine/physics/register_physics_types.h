#pragma once

namespace sky {

// Makes the body and collider types known by name, for scene files and templates.
void RegisterPhysicsTypes();

}  // namespace sky
