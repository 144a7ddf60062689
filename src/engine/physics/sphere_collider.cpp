#include <algorithm>
#include <cmath>

#include "engine/bullet/physics_types.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
  t.Base<Collider>()
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

void SphereCollider::FillShape(bullet::ShapeDesc& shape, Vec3 scale) const {
  // A sphere stays round: the largest scale axis sets its size.
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  shape.kind = bullet::ShapeDesc::Kind::Sphere;
  shape.radius = std::abs(radius) * s;
  shape.localPosition = center;
}

}  // namespace sky
