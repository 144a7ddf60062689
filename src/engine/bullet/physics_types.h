#pragma once

// Plain data exchanged with the physics world. Axes are the game's (left-handed, y up, z
// forward); rotations are quaternions; angular velocities are in radians per second.

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace sky::bullet {

// Every layer at once, for query masks.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

// A handle to a body. Handles of destroyed bodies go stale and are ignored by every call.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued, so a default BodyId is always stale

  constexpr bool operator==(const BodyId&) const = default;
};

struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Heightfield };

  Kind kind = Kind::Box;
  // Placement in the body's own frame.
  Vec3 localPosition;
  Quat localRotation;

  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                 // sphere, capsule
  float height = 2.0f;                 // capsule, end to end
  int direction = 1;                   // capsule axis: 0 x, 1 y, 2 z

  // Heightfield: sample (i, j) sits at (i * cellSize, heights[j * samplesX + i], j * cellSize)
  // in the shape's frame, so the grid grows along +x and +z from its corner. Only static bodies
  // take heightfields. minHeight/maxHeight are widened to the samples if they do not span them.
  int samplesX = 0;
  int samplesZ = 0;
  std::vector<float> heights;
  float cellSize = 1.0f;
  float minHeight = 0.0f;
  float maxHeight = 0.0f;

  // A trigger pushes nothing; it only reports what enters and leaves it.
  bool isTrigger = false;
  int layer = 0;  // 0..31
  // The collider this shape stands for; reported in events and queries.
  uint64_t userData = 0;
};

struct BodyDesc {
  Vec3 position;
  Quat rotation;
  float mass = 1.0f;
  // A static body is a set of colliders without a rigid body: it never moves unless teleported.
  bool isStatic = false;
  // A kinematic body is moved only by SetPose, and pushes dynamic bodies out of its way.
  bool kinematic = false;
  bool useGravity = true;
  // Each step, before forces are applied, velocity *= max(0, 1 - drag * dt); the same for the
  // angular velocity with angularDrag.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  // Frozen axes are world axes.
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  // Always sweep for tunnelling. Without it a body sweeps only in steps where it moves further
  // than the radius of its smallest shape.
  bool continuous = false;
  uint64_t userData = 0;
  std::vector<ShapeDesc> shapes;
};

// Frozen world axes of a body.
struct Constraints {
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
};

enum class ForceMode {
  Force,           // mass-dependent, spread over the next step
  Acceleration,    // mass-independent, spread over the next step
  Impulse,         // mass-dependent, applied at once
  VelocityChange,  // mass-independent, applied at once
};

struct Pose {
  Vec3 position;
  Quat rotation;
};

// Two shapes that began touching in the last step. The normal points from B towards A.
struct ContactEvent {
  BodyId bodyA, bodyB;
  uint64_t shapeA = 0, shapeB = 0;
  Vec3 point;
  Vec3 normal;
  // Velocity of A minus that of B going into the step.
  Vec3 relativeVelocity;
  // Total normal impulse the step used to separate them.
  float impulse = 0.0f;
};

struct TriggerEvent {
  enum Kind { Enter, Exit };

  Kind kind = Enter;
  BodyId triggerBody, otherBody;
  uint64_t triggerShape = 0, otherShape = 0;
};

struct RayHit {
  BodyId body;
  uint64_t shape = 0;
  Vec3 point;
  Vec3 normal;
  float distance = 0.0f;
};

}  // namespace sky::bullet
