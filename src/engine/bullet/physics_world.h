#pragma once

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/bullet/collision_filter.h"
#include "engine/bullet/pair_tracker.h"
#include "engine/bullet/physics_types.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
struct btOverlapFilterCallback;

namespace sky::bullet {

// The game's rigid-body world. It knows bodies and their shapes, nothing of scene objects: every
// body and shape carries a userData that the caller maps back to its own things.
//
// Time: each Step(dt) is exactly one simulation step of dt seconds (the game uses 0.02); the
// caller accumulates frame time. Events of a step are read after it.
//
// Units: metres, kilograms, seconds. Angular velocities are in radians per second about the
// game's axes; a positive turn about an axis follows the game's rotations (positive about up
// turns right).
//
// Kinematic bodies move only by SetPose. The speed a kinematic body pushes with is its move from
// the pose of the previous step to the current one, so a kinematic body moved a little every
// step pushes like a moving body; after a step without SetPose it stands still.
class PhysicsWorld {
 public:
  static constexpr float kStep = 0.02f;

  // What the world is for. A world for queries is never stepped: its broadphase keeps the
  // boxes up to date for rays and spheres but never looks for touching pairs.
  enum class Use : uint8_t { Simulation, Queries };

  explicit PhysicsWorld(Use use = Use::Simulation);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // With no body left (a scene gone), starts Bullet's world afresh and hands out bodies and
  // shapes from the first again, as in a new world: what a scene's physics does then never
  // depends on the scenes before it (the broadphase's tree, the pair cache and the ids sort
  // contacts by all carry their history). Gravity, layers and ignored pairs stay; ids of the
  // bodies gone stay invalid. False, changing nothing, while a body is alive.
  bool Restart();

  // --- Bodies ---
  BodyId CreateBody(const BodyDesc& desc);
  // Trigger shapes of the body, or overlapping it, report their exits with the next step.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  uint64_t UserData(BodyId body) const;
  // Replaces the body's shapes. Shapes whose userData (and trigger flag) stay keep their pairs,
  // so they report nothing new; the others count as removed or added.
  void SetShapes(BodyId body, const std::vector<ShapeDesc>& shapes);

  // Teleports (for kinematic bodies: the pose to reach at the next step, see above).
  void SetPose(BodyId body, Vec3 position, Quat rotation);
  Pose GetPose(BodyId body) const;
  Vec3 GetVelocity(BodyId body) const;
  void SetVelocity(BodyId body, Vec3 velocity);
  // Radians per second.
  Vec3 GetAngularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, Vec3 radiansPerSecond);

  // Forces act on dynamic bodies only, and wake them. Force and Acceleration gather until the
  // next step, which spends and clears them; Impulse and VelocityChange act at once.
  void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  // The force is given in the body's own axes.
  void AddRelativeForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyId body, Vec3 force, Vec3 position,
                          ForceMode mode = ForceMode::Force);
  // A blast of `force` at `centre`, pushing at the body's point closest to the centre along the
  // line from the centre through that point. The strength falls off linearly with that point's
  // distance from the centre and is zero beyond `radius` (a radius of 0 reaches everywhere at
  // full strength). The line starts `upwardsModifier` below the centre, which lifts things.
  void AddExplosionForce(BodyId body, float force, Vec3 centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void SetMass(BodyId body, float mass);
  float GetMass(BodyId body) const;
  // See BodyDesc::drag.
  void SetDrag(BodyId body, float drag);
  void SetAngularDrag(BodyId body, float angularDrag);
  // Switches a body between dynamic and kinematic; static bodies stay static.
  void SetKinematic(BodyId body, bool kinematic);
  bool IsKinematic(BodyId body) const;
  bool IsStatic(BodyId body) const;
  void SetUseGravity(BodyId body, bool useGravity);
  void SetConstraints(BodyId body, const Constraints& constraints);
  void SetContinuous(BodyId body, bool continuous);
  // Only dynamic bodies sleep; a body put to sleep wakes when something touches it.
  void Sleep(BodyId body);
  void WakeUp(BodyId body);
  bool IsSleeping(BodyId body) const;

  void SetGravity(Vec3 gravity);
  Vec3 Gravity() const { return gravity_; }

  // --- Filtering ---
  void SetLayersCollide(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  // Two colliders (shape userData) that pass through each other and report nothing.
  void IgnoreCollision(uint64_t shapeA, uint64_t shapeB, bool ignore = true);

  // --- Stepping ---
  void Step(float dt = kStep);
  // Pairs that began touching in the last step. Only pairs with a dynamic body on at least one
  // side report.
  const std::vector<ContactEvent>& ContactStarts() const { return contactStarts_; }
  // Trigger shapes entered and left in the last step, including exits caused by destroying or
  // removing shapes since the step before. A static shape in a static trigger reports nothing.
  const std::vector<TriggerEvent>& TriggerEvents() const { return triggerEvents_; }

  // --- Queries (layerMask: a bit per layer) ---
  std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                                uint32_t layerMask = kAllLayers, bool hitTriggers = true) const;
  // Every shape on the ray, once each, nearest first. Answers never depend on the broadphase's
  // history: of shapes hit at the same distance, the lowest userData comes first (and is the
  // one Raycast answers).
  std::vector<RayHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                                 uint32_t layerMask = kAllLayers, bool hitTriggers = true) const;
  // The nearest shape on the ray that `accept` takes (asked with the shape's userData): the first
  // of RaycastAll's hits it takes, found without collecting the others, and without testing the
  // ray against bodies none of whose shapes it takes. `accept` is asked from inside the ray
  // test, in no particular order, and must not change the world.
  std::optional<RayHit> RaycastFirst(Vec3 origin, Vec3 direction, float maxDistance,
                                     uint32_t layerMask, bool hitTriggers,
                                     const std::function<bool(uint64_t)>& accept) const;
  std::optional<RayHit> Linecast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers,
                                 bool hitTriggers = true) const;
  // The userData of every shape touching the sphere, once each, lowest first.
  std::vector<uint64_t> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true) const;
  // The first shape a sphere moving from origin along direction would touch. The point is where
  // the sphere's surface touches it.
  std::optional<RayHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                   float maxDistance = Mathf::Infinity,
                                   uint32_t layerMask = kAllLayers, bool hitTriggers = true) const;

 private:
  // The nearest shape on the ray that passes the layer and trigger rules and, when given,
  // `accept`: what Raycast and RaycastFirst both answer.
  std::optional<RayHit> NearestOnRay(Vec3 origin, Vec3 direction, float maxDistance,
                                     uint32_t layerMask, bool hitTriggers,
                                     const std::function<bool(uint64_t)>* accept) const;

  enum class Motion : uint8_t { Static, Kinematic, Dynamic };

  struct ShapeRecord {
    bool alive = false;
    bool hasIgnores = false;
    uint32_t body = 0;
    ShapeDesc desc;  // owns the heightfield samples Bullet reads
    btTransform local;
    std::unique_ptr<btCollisionShape> shape;
    // Triggers and heightfields get a collision object of their own that follows the body.
    std::unique_ptr<btCollisionObject> object;
    mutable uint32_t queryStamp = 0;
  };

  struct BodyRecord {
    bool alive = false;
    uint32_t generation = 0;
    Motion motion = Motion::Dynamic;
    uint64_t userData = 0;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool continuous = false;
    Constraints constraints;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;  // when the solid shapes are not a single one
    std::vector<uint32_t> solid;                // in compound child order
    std::vector<uint32_t> own;                  // shapes with their own collision object
    uint32_t layerBits = 0;                     // layers of the solid shapes
    uint32_t collideMask = 0;                   // layers they collide with
    bool solidIgnores = false;
    Vec3 stepVelocity;  // going into the last step
    float sweepMotion = 0;  // motion per step above which the body sweeps (0: never)
  };

  class PairFilter;
  class QueryFilter;
  class RayCollector;
  class SweepCollector;
  class OverlapCollector;
  class SweepCandidates;
  class DynamicsWorld;

  BodyRecord* Find(BodyId id);
  const BodyRecord* Find(BodyId id) const;
  BodyId IdOf(uint32_t body) const { return {body, bodies_[body].generation}; }
  BodyRecord* FindDynamic(BodyId id);

  void BuildBulletWorld();

  // Shapes.
  void ApplyShapes(uint32_t body, const std::vector<ShapeDesc>& shapes);
  uint32_t NewShape(uint32_t body);
  void ReleaseShape(uint32_t shape);
  void AddOwnObject(uint32_t shape);
  void RemoveOwnObjects(BodyRecord& body);
  void RebuildMainShape(uint32_t body);
  void UpdateMassProps(BodyRecord& body);
  void UpdateContinuous(BodyRecord& body);
  void UpdateAggregates(BodyRecord& body);
  void SyncOwnObjects(const BodyRecord& body);

  // Filtering.
  bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
  bool ShapesMayTouch(uint32_t a, uint32_t b) const;
  static bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);
  void Refresh(btCollisionObject* object);
  void RefreshBody(BodyRecord& body);
  void WakeTouching(uint32_t body);
  void AddBodyToWorld(uint32_t body);

  // Events and queries.
  int ShapeOf(const btCollisionObject* object, int childIndex) const;
  void CollectPairs();
  ContactEvent MakeContactEvent(int manifold) const;
  TriggerEvent MakeTriggerEvent(TriggerEvent::Kind kind, uint64_t key) const;
  void ForgetPairs(uint32_t shape);
  void ApplyMotionFlags(BodyRecord& body);
  // Sweeps cost most of a step full of rounds, and a sweep that meets nothing changes nothing:
  // before each of Bullet's sweeps, a fast body sweeps only if something it may touch lies near
  // its path (ground only where it rises to the path). `solved`: the sweep after the solver.
  void PickSweeps(float dt, bool solved);
  static bool AboveGround(const ShapeRecord& field, const btTransform& pose, const btVector3& min,
                          const btVector3& max);
  void ApplyGravity(BodyRecord& body);

  Use use_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> pairFilter_;
  std::unique_ptr<btSphereShape> querySphere_;
  std::unique_ptr<btCollisionObject> queryObject_;

  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  CollisionFilter filter_;

  std::deque<BodyRecord> bodies_;
  std::vector<uint32_t> freeBodies_;
  std::deque<ShapeRecord> shapes_;
  std::vector<uint32_t> freeShapes_;

  PairTracker contactPairs_;
  PairTracker triggerPairs_;
  std::vector<uint64_t> contactScratch_;
  std::vector<uint64_t> triggerScratch_;
  std::vector<std::pair<uint64_t, int>> contactManifolds_;  // this step's key -> manifold
  std::vector<uint64_t> forgotten_;
  std::vector<ContactEvent> contactStarts_;
  std::vector<TriggerEvent> triggerEvents_;
  std::vector<TriggerEvent> pendingExits_;
  mutable uint32_t queryStamp_ = 0;
};

}  // namespace sky::bullet
