/*
 * Calls TypeOf for the body type and each collider type, discarding the results: the calls
 * themselves matter.
 */
#include "engine/physics/register_physics_types.h"

#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {

void RegisterPhysicsTypes() {
  TypeOf<Rigidbody>();
  TypeOf<Collider>();
  TypeOf<BoxCollider>();
  TypeOf<SphereCollider>();
  TypeOf<CapsuleCollider>();
  TypeOf<TerrainCollider>();
}

}  // namespace sky
