#pragma once

// Rigid bodies, colliders and the world's physics queries.
//
// A collider on an object with a Rigidbody, or below one, is part of that body (the nearest
// ancestor's body wins); a collider without any body above it is static scenery. Bodies move
// in physics steps of Time::fixedDeltaTime() and write their placement back into their objects;
// game code may still move any object by its transform (a written placement teleports a body,
// and is the target of a kinematic one).
//
// Units are metres, kilograms and seconds; angular velocities are in radians per second.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace sky {

class PhysicsSystem;
namespace bullet {
struct ShapeDesc;
}

enum class ForceMode {
  Force,           // mass-dependent, spread over the next step
  Acceleration,    // mass-independent, spread over the next step
  Impulse,         // mass-dependent, applied at once
  VelocityChange,  // mass-independent, applied at once
};

// Makes its object (and the colliders on it and below it) a simulated body. Fields may be
// changed at any time; the change takes effect at the next step.
class Rigidbody : public Component {
  SKY_COMPONENT(Rigidbody)
 public:
  float mass = 1;
  // Each step the velocity shrinks by drag * step (the angular velocity by angularDrag * step).
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by its transform or MovePosition/MoveRotation; pushes dynamic bodies aside.
  bool isKinematic = false;
  // Frozen axes are world axes; freezeRotation freezes all three rotation axes.
  bool freezeRotation = false;
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
  // Sweeps every step so that small fast bodies (shells, missiles) cannot pass through walls.
  bool continuous = false;

  // Zero while the body is not in the world (its object switched off, no physics installed).
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;  // radians per second about the world axes
  void SetAngularVelocity(Vec3 radiansPerSecond);

  // Forces act on dynamic bodies only, and wake them.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);  // in the body's axes
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A blast at `centre`, falling off linearly to nothing at `radius` from the body's nearest
  // point; it pushes from `upwardsModifier` below the centre, which lifts what it throws.
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Moves the body at the next step; a kinematic body pushes what is in its way on the way
  // there. The object's transform follows after that step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;  // set while the body is in the world
  int slot_ = -1;
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
};

// The base of every collider. The collider's layer is its object's layer. A collider switched
// off leaves the world: the triggers it was in see it leave at the next step, and it hears
// nothing while off. A destroyed collider is never reported again. Moves, layers and switching
// on and off are seen by the next query; fields changed from code by the steps and queries of
// the next frame.
class Collider : public Component {
  SKY_COMPONENT(Collider)
 public:
  // A trigger pushes nothing; it reports what enters and leaves it (OnTriggerEnter/Exit).
  bool isTrigger = false;

  // The body this collider is part of; null for static colliders.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnParentChanged() override;

 protected:
  Collider() = default;
  // Tells the physics that data it does not compare query by query changed.
  void Changed();

 private:
  friend class PhysicsSystem;
  // Fills in the kind and size of the shape, for an object of the given scale; the shape's
  // centre goes into localPosition, in the object's own (unscaled) axes.
  virtual void FillShape(bullet::ShapeDesc& shape, Vec3 scale) const = 0;
  // Colliders that never join a body (terrain) override this.
  virtual bool staticOnly() const { return false; }
  // Changes of data too large to compare step by step bump this.
  virtual uint32_t revision() const { return 0; }

  PhysicsSystem* system_ = nullptr;  // set while the collider is in the world
  int slot_ = -1;
};

class BoxCollider : public Collider {
  SKY_COMPONENT(BoxCollider)
 public:
  Vec3 center;
  Vec3 size = Vec3::one();

 private:
  void FillShape(bullet::ShapeDesc& shape, Vec3 scale) const override;
};

class SphereCollider : public Collider {
  SKY_COMPONENT(SphereCollider)
 public:
  Vec3 center;
  float radius = 0.5f;

 private:
  void FillShape(bullet::ShapeDesc& shape, Vec3 scale) const override;
};

class CapsuleCollider : public Collider {
  SKY_COMPONENT(CapsuleCollider)
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // the axis it lies along: 0 x, 1 y, 2 z

 private:
  void FillShape(bullet::ShapeDesc& shape, Vec3 scale) const override;
};

// Ground from a grid of heights. Sample (i, j) stands at (i * cellSize, heights[j * samplesX +
// i], j * cellSize) in the object's axes, so the grid grows along +x and +z from the object's
// position. The object's scale does not apply. Terrain is always static scenery, even below a
// Rigidbody.
class TerrainCollider : public Collider {
  SKY_COMPONENT(TerrainCollider)
 public:
  int samplesX = 0;            // samples per row; the rows run along +z
  std::vector<float> heights;  // row after row, samplesX each
  float cellSize = 1;

  // Replaces the grid (what the terrain renderer calls once it has built its heights). Edits of
  // the fields above made from code take effect through this too.
  void SetHeights(int samplesPerRow, std::vector<float> rowAfterRow, float cell);

 private:
  void FillShape(bullet::ShapeDesc& shape, Vec3 scale) const override;
  bool staticOnly() const override { return true; }
  uint32_t revision() const override { return revision_; }
  uint32_t revision_ = 0;
};

// A contact that began, as seen from the receiving side. The pointers stay valid until the end
// of the frame; keep a Ref to hold on to them longer.
struct Collision {
  // The other side's body object if it has a body, otherwise its collider's object.
  SceneObject* gameObject = nullptr;
  Collider* collider = nullptr;    // the other side's collider
  Rigidbody* rigidbody = nullptr;  // the other side's body; null for static colliders
  Vec3 point;
  // Points from the other side towards this one.
  Vec3 normal;
  // The other side's velocity minus this side's, going into the step.
  Vec3 relativeVelocity;
  // The impulse that pushed this side apart from the other.
  Vec3 impulse;
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  // The body object of the collider if it has a body, otherwise the collider's object.
  SceneObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
};

// Queries over the current physics world. Without physics installed they hit nothing (and log
// it once).
namespace Physics {
constexpr int kAllLayers = ~0;
// Every layer but "Ignore Raycast": what probes look through by default.
int DefaultRaycastLayers();

// The nearest collider on the ray; fills `hit` (when given) and returns true if there is one.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance = Mathf::Infinity,
             int layerMask = kAllLayers, bool includeTriggers = true);
// Every collider on the ray, once each, nearest first.
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                                   int layerMask = kAllLayers, bool includeTriggers = true);
// The nearest collider on the ray that `accept` takes, looking through those it refuses: the
// first of RaycastAll's hits that `accept` takes, at the cost of one Raycast, and bodies whose
// colliders it all refuses cost nothing. `accept` is asked about colliders in no particular
// order while the ray is traced, and must not change the world.
bool RaycastFirst(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                  const std::function<bool(const Collider&)>& accept,
                  int layerMask = kAllLayers, bool includeTriggers = true);
// The first collider between two points.
bool Linecast(Vec3 from, Vec3 to, RaycastHit* hit, int layerMask = kAllLayers);
// Every collider touching the sphere, once each.
std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask = kAllLayers);

// Two colliders that pass through each other without a report.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
// Whether objects of two layers touch at all (every pair does at first).
void SetLayersCollide(int layerA, int layerB, bool collide);

Vec3 gravity();
void SetGravity(Vec3 gravity);
}  // namespace Physics

}  // namespace sky
