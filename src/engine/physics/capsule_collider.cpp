/*
 * Describes a capsule collider to reflection and turns its fields, with the object's scale, into a
 * Bullet shape description.
 */
#include <algorithm>
#include <cmath>

#include "engine/bullet/physics_types.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::FillShape(bullet::ShapeDesc& shape, Vec3 scale) const {
  // The axis also indexes s below, so a direction outside 0 to 2 falls back to 1.
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;
  const float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
  // The axis scale stretches the length; the largest of the other two sets the girth.
  const float girth = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  shape.kind = bullet::ShapeDesc::Kind::Capsule;
  shape.direction = axis;
  // With axis 1 and scale (2, 3, -4), girth is 4 and the length factor 3.
  shape.radius = std::abs(radius) * girth;
  shape.height = std::abs(height) * s[axis];
  shape.localPosition = center;
}

}  // namespace sky
