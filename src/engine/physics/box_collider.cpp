/*
 * Describes the box collider's fields for reflection and turns them into a box shape for the
 * physics engine.
 */
#include <cmath>

#include "engine/bullet/physics_types.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
  t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::FillShape(bullet::ShapeDesc& shape, Vec3 scale) const {
  const Vec3 s = Scale(size, scale);
  shape.kind = bullet::ShapeDesc::Kind::Box;
  // The absolute value keeps extents positive under mirroring: size 2 at scale -3 gives 3.
  shape.halfExtents = {0.5f * std::abs(s.x), 0.5f * std::abs(s.y), 0.5f * std::abs(s.z)};
  shape.localPosition = center;
}

}  // namespace sky
