/*
 * Turns shape descriptions into Bullet collision shapes and measures them: volume, inner radius,
 * nearest point and inertia. BuildShape gives a shape together with its placement in the body's
 * frame, the same two things CombinedInertia takes for each part. Nothing is kept between calls.
 * The functions must agree on what the dimensions mean, so a change to one, such as how a
 * capsule's height is read, has to be made in the others too.
 */
#include "engine/bullet/shape_geometry.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <string>

#include "engine/bullet/bullet_convert.h"
#include "platform/log.h"

namespace sky::bullet {

namespace {

// The described height runs from tip to tip, while Bullet takes the distance between the cap
// centres: height 2 and radius 0.5 give 1. A height below the diameter gives 0, which leaves a
// sphere.
std::unique_ptr<btCollisionShape> BuildCapsule(const ShapeDesc& desc) {
  float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
  switch (desc.direction) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(desc.radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(desc.radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(desc.radius, cylinder);
  }
}

std::unique_ptr<btCollisionShape> BuildHeightfield(const ShapeDesc& desc, btTransform& local) {
  size_t count = static_cast<size_t>(std::max(desc.samplesX, 0)) *
                 static_cast<size_t>(std::max(desc.samplesZ, 0));
  // Negative sample counts were raised to 0 above, since casting them to size_t would give huge
  // numbers. The negated comparison also refuses a NaN cell size.
  if (desc.samplesX < 2 || desc.samplesZ < 2 || desc.heights.size() != count ||
      !(desc.cellSize > 0.0f)) {
    LogError(
        "physics: heightfield needs at least 2 x 2 samples, samplesX * samplesZ heights and "
        "a positive cell size; got " +
        std::to_string(desc.samplesX) + " x " + std::to_string(desc.samplesZ) + " with " +
        std::to_string(desc.heights.size()) + " heights");
    return nullptr;
  }
  auto [lowest, highest] = std::minmax_element(desc.heights.begin(), desc.heights.end());
  // Bullet takes the bounding box from this range, so it is widened to hold each sample: 0 to 10
  // with a sample at 12 becomes 0 to 12.
  float minHeight = std::min(desc.minHeight, *lowest);
  float maxHeight = std::max(desc.maxHeight, *highest);
  auto shape = std::make_unique<btHeightfieldTerrainShape>(
      desc.samplesX, desc.samplesZ, desc.heights.data(), minHeight, maxHeight, 1, false);
  shape->setLocalScaling(btVector3(desc.cellSize, 1.0f, desc.cellSize));
  shape->buildAccelerator();
  // Bullet centres the grid on its bounding box; the game's grid starts at its corner and keeps
  // the sample heights as they are.
  btVector3 centre(0.5f * static_cast<float>(desc.samplesX - 1) * desc.cellSize,
                   0.5f * (minHeight + maxHeight),
                   0.5f * static_cast<float>(desc.samplesZ - 1) * desc.cellSize);
  // Multiplying on the right applies the shift in the shape's own axes, so it turns with the
  // described rotation. Three samples 2 m apart shift X by 0.5 * 2 * 2 = 2.
  local = local * btTransform(btQuaternion::getIdentity(), centre);
  return shape;
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& desc, btTransform& local) {
  // Must come before the switch: BuildHeightfield multiplies its shift onto this value.
  local = ToBt(desc.localPosition, desc.localRotation);
  switch (desc.kind) {
    case ShapeDesc::Kind::Box:
      return std::make_unique<btBoxShape>(ToBt(desc.halfExtents));
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(desc.radius);
    case ShapeDesc::Kind::Capsule:
      return BuildCapsule(desc);
    case ShapeDesc::Kind::Heightfield:
      return BuildHeightfield(desc, local);
  }
  return nullptr;
}

float ShapeVolume(const ShapeDesc& desc) {
  constexpr float kBall = 4.0f / 3.0f * Mathf::PI;
  switch (desc.kind) {
    case ShapeDesc::Kind::Box:
      return 8.0f * desc.halfExtents.x * desc.halfExtents.y * desc.halfExtents.z;
    case ShapeDesc::Kind::Sphere:
      return kBall * desc.radius * desc.radius * desc.radius;
    case ShapeDesc::Kind::Capsule: {
      float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
      // The two caps make one ball: radius 0.5 and height 2 give 0.785 + 0.524 = 1.309.
      return Mathf::PI * desc.radius * desc.radius * cylinder +
             kBall * desc.radius * desc.radius * desc.radius;
    }
    case ShapeDesc::Kind::Heightfield:
      return 0.0f;
  }
  return 0.0f;
}

float InscribedRadius(const ShapeDesc& desc) {
  switch (desc.kind) {
    case ShapeDesc::Kind::Box:
      return std::min({desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z});
    case ShapeDesc::Kind::Sphere:
    case ShapeDesc::Kind::Capsule:
      return desc.radius;
    case ShapeDesc::Kind::Heightfield:
      return 0.0f;
  }
  return 0.0f;
}

Vec3 ClosestPointOnShape(const ShapeDesc& desc, const btTransform& world, Vec3 point) {
  // In the shape's own frame the tests line up with its axes; the return line carries the result
  // back to the world.
  btVector3 p = world.invXform(ToBt(point));
  switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
      btVector3 h = ToBt(desc.halfExtents);
      p.setValue(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                 std::clamp(p.z(), -h.z(), h.z()));
      break;
    }
    case ShapeDesc::Kind::Sphere:
      // Points inside stay put, which also keeps the zero vector at the centre away from
      // normalized().
      if (p.length2() > desc.radius * desc.radius) p = p.normalized() * desc.radius;
      break;
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(desc.direction, 0, 2);
      // Finds the nearest point between the cap centres, then treats it as a sphere's centre.
      // Upright with height 2 and radius 0.5, the point (2, 0.25, 0) ends at (0.5, 0.25, 0).
      float half = std::max(0.0f, 0.5f * desc.height - desc.radius);
      btVector3 onSegment(0, 0, 0);
      onSegment[axis] = std::clamp(p[axis], -half, half);
      btVector3 out = p - onSegment;
      if (out.length2() > desc.radius * desc.radius) p = onSegment + out.normalized() * desc.radius;
      break;
    }
    case ShapeDesc::Kind::Heightfield:
      // The surface is not searched; the answer is the origin of `world`.
      p.setZero();
      break;
  }
  return FromBt(world * p);
}

btVector3 CombinedInertia(const std::vector<ShapePart>& parts, float mass) {
  float volume = 0.0f;
  for (const ShapePart& part : parts) volume += ShapeVolume(*part.desc);
  if (!(volume > 0.0f)) {
    // A solid sphere's 2/5 * m * r * r with r = 0.5: 10 kg gives 1. Returning here also avoids
    // dividing by a zero volume.
    float i = 0.4f * mass * 0.25f;
    return {i, i, i};
  }
  btVector3 total(0, 0, 0);
  for (const ShapePart& part : parts) {
    float share = mass * ShapeVolume(*part.desc) / volume;
    if (share <= 0.0f) continue;
    btVector3 own;
    part.shape->calculateLocalInertia(share, own);
    // Rotate the part's diagonal tensor into the body frame, keep its diagonal, and move it to
    // the body's origin.
    const btMatrix3x3& r = part.local.getBasis();
    const btVector3& d = part.local.getOrigin();
    for (int row = 0; row < 3; ++row) {
      float rotated = 0.0f;
      for (int k = 0; k < 3; ++k) rotated += r[row][k] * r[row][k] * own[k];
      // The parallel axis theorem: 2 kg at (3, 0, 0) adds nothing about X and 2 * 9 = 18 about Y
      // and Z.
      total[row] += rotated + share * (d.length2() - d[row] * d[row]);
    }
  }
  return total;
}

}  // namespace sky::bullet
