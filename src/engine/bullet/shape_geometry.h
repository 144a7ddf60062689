#pragma once

// Building Bullet shapes from shape descriptions, and the few measures the world needs of them.

#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

#include "engine/bullet/physics_types.h"

class btCollisionShape;

namespace sky::bullet {

// A Bullet shape for the description, and its placement in the body's frame (for heightfields
// this includes the shift from Bullet's centred grid to the game's corner-based one). Returns
// null, after logging why, for a description that cannot be built. Heightfields keep a pointer
// to desc.heights, which must outlive the shape and keep its buffer.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& desc, btTransform& local);

// Volume of a box, sphere or capsule (0 for a heightfield).
float ShapeVolume(const ShapeDesc& desc);

// Radius of the largest sphere about the shape's centre that fits inside it.
float InscribedRadius(const ShapeDesc& desc);

// The point of a box, sphere or capsule placed at `world` that is closest to `point` (the point
// itself when it lies inside).
Vec3 ClosestPointOnShape(const ShapeDesc& desc, const btTransform& world, Vec3 point);

struct ShapePart {
  const ShapeDesc* desc;
  const btCollisionShape* shape;
  btTransform local;
};

// Diagonal inertia about the body's origin of shapes sharing `mass` in proportion to their
// volume. Bodies without solid volume get the inertia of a half-unit sphere.
btVector3 CombinedInertia(const std::vector<ShapePart>& parts, float mass);

}  // namespace sky::bullet
