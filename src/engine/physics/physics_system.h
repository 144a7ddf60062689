#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/bullet/physics_world.h"
#include "engine/core/runtime.h"
#include "platform/physics.h"

namespace sky {

// The physics of a runtime: keeps a Bullet world in step with the scene's bodies and colliders,
// steps it, writes the bodies' placements back and sends the contact and trigger reports.
//   runtime.AddSystem(std::make_unique<PhysicsSystem>());
// Bodies and colliders made before the system was added join it at its first step or query.
//
// Two Bullet worlds: the simulated one is brought up to date only by the steps (and by a blast,
// which needs its body's shapes), so what a step does never depends on how many queries ran
// before it. Queries run against a copy of every collider at its object's placement, which
// each query brings up to date first; that world is never stepped, and its answers do not
// depend on its own history (of colliders a ray meets at one distance, the one that joined the
// scene's physics first wins). Only what changed is looked
// at: placements and layers the scene reports, colliders that came or went. Bodies' fields set
// from code are looked at by every step; colliders' fields once a frame, by its first step or
// query, for both worlds.
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The physics system of the current runtime, or null when none is installed.
  static PhysicsSystem* Find();

  void BeginFrame() override;
  void PhysicsStep(float dt) override;
  // The scene gone, its physics goes too: the next scene starts in a fresh world.
  void SceneStarting(int buildIndex) override;

  // Brings the simulated world up to date with the scene: colliders that came, went or changed
  // bodies, placements and layers written by game code, and (when due) changed fields. Steps
  // call it; queries never do.
  void Sync();

  bullet::PhysicsWorld& world() { return world_; }
  // The body's id in the Bullet world, with its fields brought up to date first, so that a
  // velocity set right after switching isKinematic off takes hold.
  bullet::BodyId BodyOf(const Rigidbody& body);
  // The body a collider is part of (null when static).
  Rigidbody* AttachedBody(const Collider& collider) const;

  // Queries (the Physics free functions).
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    uint32_t layerMask, bool includeTriggers);
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                     uint32_t layerMask, bool includeTriggers);
  std::optional<RaycastHit> RaycastFirst(Vec3 origin, Vec3 direction, float maxDistance,
                                         uint32_t layerMask, bool includeTriggers,
                                         const std::function<bool(const Collider&)>& accept);
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask);
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);

  // Component hooks.
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // The collider's place in the hierarchy changed: find its body again.
  void Reattach(Collider& collider);
  // The collider is gone for good: forget the pairs it ignored.
  void ForgetCollider(const Collider& collider);
  // Something of the body or collider that the world does not report changed (a move asked
  // for, new terrain heights): look at it at the next sync.
  void Touch(const Component& bodyOrCollider);

 private:
  // How bodies and colliders are known to the Bullet world (userData): their handles.
  static uint64_t Key(const Object& o);
  static Collider* ColliderOf(uint64_t key);

  // What of a body's fields was last given to the Bullet world.
  struct Settings {
    float mass = 0, drag = 0, angularDrag = 0;
    bool useGravity = false, isKinematic = false, continuous = false;
    bullet::Constraints constraints;
    bool operator==(const Settings& o) const;
  };
  struct BodyRecord {
    Rigidbody* body = nullptr;
    bullet::BodyId id;
    std::vector<Collider*> colliders;
    bool shapesDirty = true;
    bool writeBack = false;  // moved by MovePosition/MoveRotation: the transform follows
    bullet::Pose written;    // the transform's placement as last written or seen
    bullet::Pose simulated;  // the body's pose as last read after a step
    Settings applied;
    bool queued = false;  // to be synced by the sync under way
  };
  struct ColliderRecord {
    Collider* collider = nullptr;
    bool assigned = false;
    Rigidbody* body = nullptr;  // the body it is part of, when assigned to one
    bullet::BodyId staticId;    // its own static body, when assigned to none
    bullet::Pose written;       // static: the object's placement last given to the world
    bullet::ShapeDesc shape;    // as last built, without heightfield samples
    uint32_t revision = 0;
    bool queued = false;        // static: to be synced by the sync under way
    // Counts colliders as they join in this scene: the queries' name for it, and their order.
    uint64_t serial = 0;
    // The collider as the queries see it: a static body of its own in the query world.
    struct Copy {
      bullet::BodyId id;
      bullet::Pose pose;
      bullet::ShapeDesc shape;  // without heightfield samples
      uint32_t revision = 0;
      bool queued = false;
    } copy;
    // The collider's own fields as last looked at (for the scale then), for both worlds.
    struct Fields {
      bullet::ShapeDesc own;
      Vec3 scale;
      bool isTrigger = false;
      uint32_t revision = 0;
    } fields;
  };

  static Settings SettingsOf(const Rigidbody& body);
  static bullet::BodyDesc BodyDescOf(const Rigidbody& body, const Settings& settings);
  void ApplySettings(BodyRecord& record, const Settings& settings);
  Rigidbody* NearestBody(const Collider& collider) const;
  void Assign(ColliderRecord& record);
  void Detach(ColliderRecord& record);
  void MarkSubtree(SceneObject& root);
  // The collider's shape in its body's frame (or its own object's frame when static).
  bullet::ShapeDesc ShapeOf(const Collider& collider, const SceneObject* bodyObject) const;
  bool ShapeChanged(ColliderRecord& record, const SceneObject* bodyObject);
  // Whether the collider's own fields moved away from what its shape was built from.
  static ColliderRecord::Fields FieldsOf(const Collider& collider);
  // Colliders whose own fields changed since last looked at: queued for both worlds (the
  // simulated one at once in a step, at the next step otherwise).
  void CheckColliderFields(bool inStep);
  bullet::ShapeDesc FullShape(const ColliderRecord& record) const;
  static bullet::ShapeDesc WithHeights(bullet::ShapeDesc shape, const Collider& collider);
  void SyncBody(BodyRecord& record);
  void SyncStatic(ColliderRecord& record);
  void Adopt();
  void QueueBody(BodyRecord& record);
  void QueueCollider(ColliderRecord& record);
  void QueueObject(SceneObject& object);
  void CheckFields();
  // The query world: colliders whose copies are due, and bringing them up to date.
  Collider* Copied(uint64_t serial) const;
  void QueueCopy(ColliderRecord& record);
  void QueueCopies(SceneObject& object);
  void SyncCopy(ColliderRecord& record);
  void SyncQueries();
  void WriteBack();
  void Report();
  void ReportContact(const bullet::ContactEvent& event);
  void ReportTrigger(const bullet::TriggerEvent& event);
  // Sends one side of a pair its report: to the object of its body and to the collider's own
  // object. Each receiver is looked up again before its turn, since handlers may destroy things.
  void ReportSide(const Ref<Collider>& self, const Ref<Collider>& other, uint32_t moment,
                  const std::function<void(Behaviour&, Collider& self, Collider& other)>& call);
  RaycastHit MakeHit(const bullet::RayHit& hit, Collider& collider) const;

  bullet::PhysicsWorld world_;
  bullet::PhysicsWorld queries_{bullet::PhysicsWorld::Use::Queries};
  std::vector<BodyRecord> bodies_;
  std::vector<ColliderRecord> colliders_;
  int unassigned_ = 0;
  bool adopted_ = false;
  bool fieldsDue_ = true;          // a step since bodies' fields were last looked at
  bool colliderFieldsDue_ = true;  // a new frame since colliders' fields were
  std::vector<int> queuedBodies_, queuedStatics_;  // slots
  std::vector<Handle> queuedCopies_;  // colliders
  uint64_t nextSerial_ = 1;
  std::unordered_map<uint64_t, Collider*> bySerial_;
  // Objects whose changes a query took from the scene, for the next step.
  std::vector<Handle> changedForStep_;
  std::vector<std::pair<uint64_t, uint64_t>> ignored_;
  std::vector<bullet::ContactEvent> contacts_;
  std::vector<bullet::TriggerEvent> triggers_;
};

}  // namespace sky
