/*
 * Runs Bullet behind body handles that can go stale, and reports contacts, triggers and query hits
 * by the colliders' userData. Bodies and shapes sit in arrays with reusable slots; a Bullet object
 * carries its body's slot in its user index and, when it stands for one trigger or heightfield,
 * that shape's slot in the second index. The filters, events and queries all find their way back
 * through these two numbers. A step applies drag, lets Bullet simulate, moves the triggers after
 * their bodies and compares the touching pairs with the last step's to make events.
 */
#include "engine/bullet/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/bullet/bullet_convert.h"
#include "engine/bullet/shape_geometry.h"
#include "platform/log.h"

namespace sky::bullet {

namespace {

// Every object joins the same broadphase group; the pair filter decides what meets what.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
// Bodies slower than this (m/s, rad/s) for a while fall asleep.
constexpr float kLinearSleep = 0.1f;
constexpr float kAngularSleep = 0.1f;
// Motion per step above which a body marked continuous sweeps: effectively always.
constexpr float kForcedSweepMotion = 1e-4f;
// Bullet takes a mass of zero to mean an immovable body, so a dynamic body given 0 gets this
// instead and still falls.
constexpr float kMinMass = 1e-7f;
// Rays are cut to this length; longer ones lose Bullet's precision anyway.
constexpr float kMaxRayLength = 1e5f;

// The share of the speed that is left after one step of drag: 0.5 over 0.02 s leaves 0.99. The
// floor keeps strong drag from turning the motion round: 100 over 0.02 s would give -1.
float Decay(float drag, float dt) {
  return std::max(0.0f, 1.0f - drag * dt);
}

// Bullet multiplies velocities and pushes by these per axis, so a 0 holds the axis still and a 1
// leaves it alone.
btVector3 Factor(bool frozenX, bool frozenY, bool frozenZ) {
  return {frozenX ? 0.0f : 1.0f, frozenY ? 0.0f : 1.0f, frozenZ ? 0.0f : 1.0f};
}

// An exact comparison: the slightest offset or turn counts, and sends the shape into a compound in
// RebuildMainShape.
bool IsIdentity(const btTransform& t) {
  return t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

// The body's inertia tensor in world axes applied to v.
btVector3 WorldInertiaTimes(const btRigidBody& rb, const btVector3& v) {
  // The local inertia is a diagonal in the body's own axes. So v is turned into those axes (the
  // transpose of a rotation is its inverse), scaled axis by axis and turned back.
  const btMatrix3x3& r = rb.getWorldTransform().getBasis();
  return r * ((r.transpose() * v) * rb.getLocalInertia());
}

}  // namespace

// Bullet asks this when two boxes begin to overlap and then keeps the pair it was granted. A later
// change to the filters or to a body's motion therefore has no effect on existing pairs until the
// object is refreshed or added again.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}

  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return world_.ObjectsMayTouch(static_cast<const btCollisionObject*>(a->m_clientObject),
                                  static_cast<const btCollisionObject*>(b->m_clientObject));
  }

 private:
  const PhysicsWorld& world_;
};

// Bullet's world, which asks the game's world before each of its two sweeps of fast bodies
// (predicted contacts, then the clamping of motions) which bodies need one.
class PhysicsWorld::DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(PhysicsWorld& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}

 protected:
  void createPredictiveContacts(btScalar dt) override {
    owner_.PickSweeps(dt, false);
    btDiscreteDynamicsWorld::createPredictiveContacts(dt);
  }
  void integrateTransforms(btScalar dt) override {
    owner_.PickSweeps(dt, true);
    btDiscreteDynamicsWorld::integrateTransforms(dt);
  }

 private:
  PhysicsWorld& owner_;
};

// Object-level test shared by the queries; the shape-level test follows in each callback.
class PhysicsWorld::QueryFilter {
 public:
  QueryFilter(const PhysicsWorld& world, uint32_t layerMask, bool hitTriggers)
      : world_(world), layerMask_(layerMask), hitTriggers_(hitTriggers) {}

  // Judges a trigger or heightfield in full, since its object is a single shape. A body's main
  // object passes as soon as one of its solid layers is in the mask; which child was really hit is
  // settled later by Hit. Objects whose index names no body are refused.
  bool MayHit(const btBroadphaseProxy* proxy) const {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int body = object->getUserIndex();
    if (body < 0 || static_cast<size_t>(body) >= world_.bodies_.size()) return false;
    int own = object->getUserIndex2();
    if (own >= 0) return Accepts(own);
    return (world_.bodies_[body].layerBits & layerMask_) != 0;
  }

  // Whether the object holds a shape that the query counts and `accept` takes.
  bool MayTake(const btBroadphaseProxy* proxy, const std::function<bool(uint64_t)>& accept) const {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int own = object->getUserIndex2();
    // The mask and trigger tests are not repeated here and the body index is not checked, because
    // needsCollision asks MayHit first.
    if (own >= 0) return accept(world_.shapes_[own].desc.userData);
    for (uint32_t shape : world_.bodies_[object->getUserIndex()].solid)
      if (Accepts(static_cast<int>(shape)) && accept(world_.shapes_[shape].desc.userData))
        return true;
    return false;
  }

  // The shape hit, or -1 when the query does not count it.
  int Hit(const btCollisionObject* object, int childIndex) const {
    int shape = world_.ShapeOf(object, childIndex);
    return shape >= 0 && Accepts(shape) ? shape : -1;
  }

  uint64_t UserData(int shape) const { return world_.shapes_[shape].desc.userData; }

  RayHit MakeHit(int shape, const btVector3& point, const btVector3& normal, float distance) const {
    const ShapeRecord& record = world_.shapes_[shape];
    return {world_.IdOf(record.body), record.desc.userData, FromBt(point),
            FromBt(normal.normalized()), distance};
  }

 private:
  bool Accepts(int shape) const {
    const ShapeDesc& desc = world_.shapes_[shape].desc;
    // ApplyShapes has clamped the layer to 0..31, so the shift is in range. A mask of 4 takes
    // layer 2 alone: 4 >> 2 & 1 is 1.
    return (layerMask_ >> desc.layer & 1u) != 0 && (hitTriggers_ || !desc.isTrigger);
  }

  const PhysicsWorld& world_;
  uint32_t layerMask_;
  bool hitTriggers_;
};

// Bullet tests only what can lie nearer than m_closestHitFraction, so the value kept there steers
// the search. Leaving it unchanged after a hit means the ray goes on as if that shape were not
// there; lowering it cuts the ray short.
class PhysicsWorld::RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  // With `all` set every accepted hit is appended to `hits`; otherwise only the nearest is kept.
  // With `accept`, shapes it refuses are looked through.
  RayCollector(const QueryFilter& filter, const btVector3& from, const btVector3& to, bool all,
               std::vector<RayHit>& hits, const std::function<bool(uint64_t)>* accept = nullptr)
      : filter_(filter),
        from_(from),
        to_(to),
        length_(from.distance(to)),
        all_(all),
        hits_(hits),
        accept_(accept) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // An object that holds nothing acceptable is skipped before its geometry is tested.
    return filter_.MayHit(proxy) && (!accept_ || filter_.MayTake(proxy, *accept_));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // For a compound Bullet gives the child's index in m_triangleIndex. For a heightfield it is a
    // real triangle, which does no harm because ShapeOf goes by the object's own shape index
    // first.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    int shape = filter_.Hit(result.m_collisionObject, child);
    if (shape < 0) return m_closestHitFraction;
    if (accept_ && !(*accept_)(filter_.UserData(shape))) return m_closestHitFraction;
    btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    btVector3 point = from_.lerp(to_, result.m_hitFraction);
    RayHit hit = filter_.MakeHit(shape, point, normal, result.m_hitFraction * length_);
    // The fraction stays at its start value, so no hit hides another and each crossing is
    // reported, in no particular order; RaycastAll sorts them.
    if (all_) {
      hits_.push_back(hit);
      return m_closestHitFraction;
    }
    // A first hit is always taken. After that a farther one is dropped, and at equal distance the
    // lower userData wins: with shape 9 held at 0.25, shape 4 at 0.25 replaces it and shape 12 at
    // 0.25 does not.
    if (!hits_.empty() && (result.m_hitFraction > nearest_ ||
                           (result.m_hitFraction == nearest_ && hit.shape >= hits_[0].shape))) {
      return m_closestHitFraction;
    }
    nearest_ = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    // Hits exactly as near are still reported, so that a tie goes to the same shape in whatever
    // order the broadphase hands the shapes over.
    m_closestHitFraction = std::nextafter(nearest_, 2.0f);
    hits_.assign(1, hit);
    return m_closestHitFraction;
  }

 private:
  const QueryFilter& filter_;
  btVector3 from_, to_;
  float length_;
  bool all_;
  std::vector<RayHit>& hits_;
  const std::function<bool(uint64_t)>* accept_;
  float nearest_ = 1.0f;
};

class PhysicsWorld::SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  // The length turns Bullet's fraction into a distance: a hit at 0.25 of an 8 m sweep is 2 m along
  // it. That is how far the centre of the sphere has travelled, not how far away the touched point
  // is.
  SweepCollector(const QueryFilter& filter, float length) : filter_(filter), length_(length) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayHit(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorld) override {
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    int shape = filter_.Hit(result.m_hitCollisionObject, child);
    if (shape < 0) return m_closestHitFraction;
    btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    // Lowering the limit makes Bullet leave out whatever lies beyond this hit, so the hit stored
    // last is the nearest.
    m_closestHitFraction = result.m_hitFraction;
    // Bullet hands the hit point over in world space despite the member's name.
    hit_ = filter_.MakeHit(shape, result.m_hitPointLocal, normal, result.m_hitFraction * length_);
    return result.m_hitFraction;
  }

  const std::optional<RayHit>& Hit() const { return hit_; }

 private:
  const QueryFilter& filter_;
  float length_;
  std::optional<RayHit> hit_;
};

class PhysicsWorld::OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const QueryFilter& filter, const btCollisionObject* probe,
                   std::vector<int>& shapes)
      : filter_(filter), probe_(probe), shapes_(shapes) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayHit(proxy); }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // Bullet may hand over the probe as either side of the contact, so the other side has to be
    // picked out here. One shape can arrive several times, once for each contact point;
    // OverlapSphere removes the repeats.
    bool probeFirst = a->getCollisionObject() == probe_;
    int shape = probeFirst ? filter_.Hit(b->getCollisionObject(), indexB)
                           : filter_.Hit(a->getCollisionObject(), indexA);
    if (shape >= 0) shapes_.push_back(shape);
    return 0;
  }

 private:
  const QueryFilter& filter_;
  const btCollisionObject* probe_;
  std::vector<int>& shapes_;
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Use use)
    : use_(use),
      pairFilter_(std::make_unique<PairFilter>(*this)),
      querySphere_(std::make_unique<btSphereShape>(1.0f)),
      queryObject_(std::make_unique<btCollisionObject>()) {
  // Needs pairFilter_, which the initialisers have made by now, because the new broadphase is
  // given a pointer to it.
  BuildBulletWorld();
  // Shapes inside a compound are filtered one by one through these hooks; they find their world
  // through the shapes' user pointers, so several worlds can share them.
  gCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesMayTouch;
  // The probe is never added to the world, so rays and other bodies do not meet it. OverlapSphere
  // places it and sets its radius for each call.
  queryObject_->setCollisionShape(querySphere_.get());
}

void PhysicsWorld::BuildBulletWorld() {
  // Users go before what they use: the world holds plain pointers to the solver, broadphase and
  // dispatcher, and the dispatcher one to the configuration. The first time round there is nothing
  // to release and these lines do nothing.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  auto broadphase = std::make_unique<btDbvtBroadphase>();
  // Stops the broadphase from looking for overlapping pairs whenever a box is added or moved.
  // Queries search its tree directly and have no use for the pairs.
  if (use_ == Use::Queries) broadphase->m_deferedcollide = true;
  broadphase_ = std::move(broadphase);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(),
                                           solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Sleeping and static objects keep their boxes; teleports update them one by one.
  world_->setForceUpdateAllAabbs(false);
  // Belongs to the new pair cache and has to be in place before the first object is added, or
  // pairs would form unfiltered.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
}

bool PhysicsWorld::Restart() {
  for (const BodyRecord& body : bodies_)
    if (body.alive) return false;
  // Gravity, the layer matrix and the ignored pairs outlive this: they are kept outside Bullet's
  // world, and gravity is handed to the new one. This runs only when no body is alive, as a living
  // body would still be registered with the world being thrown away.
  BuildBulletWorld();
  // The lowest ids first, as a new world hands them out; a body's generation goes on counting.
  freeBodies_.clear();
  // CreateBody takes from the back, so the highest index goes in first: three records give 2, 1, 0
  // and the next body gets 0. Testing before the decrement also makes the unsigned loop end
  // properly when there are no bodies.
  for (size_t i = bodies_.size(); i-- > 0;) freeBodies_.push_back(static_cast<uint32_t>(i));
  shapes_.clear();
  freeShapes_.clear();
  contactPairs_ = {};
  triggerPairs_ = {};
  contactScratch_.clear();
  triggerScratch_.clear();
  contactManifolds_.clear();
  contactStarts_.clear();
  triggerEvents_.clear();
  // The exits of triggers that went with the old scene have nobody left to hear them.
  pendingExits_.clear();
  // Can start over because shapes_ was emptied too. A record that still held an old stamp could
  // match a new query's number and be left out of its result.
  queryStamp_ = 0;
  return true;
}

PhysicsWorld::~PhysicsWorld() {
  // Takes the objects out while the world, the bodies and the shapes they point to all still
  // exist, whatever order the members are destroyed in.
  for (BodyRecord& body : bodies_) {
    if (!body.alive) continue;
    RemoveOwnObjects(body);
    world_->removeRigidBody(body.rigid.get());
  }
}

// --- Lookup ----------------------------------------------------------------------------------

PhysicsWorld::BodyRecord* PhysicsWorld::Find(BodyId id) {
  // The index alone is not enough, because slots are reused: a handle {4, 1} finds nothing once
  // slot 4 holds a body of generation 2. Between two bodies the slot is not alive, and the handle
  // fails on that.
  if (id.index >= bodies_.size()) return nullptr;
  BodyRecord& body = bodies_[id.index];
  return body.alive && body.generation == id.generation ? &body : nullptr;
}

const PhysicsWorld::BodyRecord* PhysicsWorld::Find(BodyId id) const {
  return const_cast<PhysicsWorld*>(this)->Find(id);
}

// Forces and velocities go through this lookup, so calling them on a static, kinematic or
// destroyed body quietly does nothing.
PhysicsWorld::BodyRecord* PhysicsWorld::FindDynamic(BodyId id) {
  BodyRecord* body = Find(id);
  return body && body->motion == Motion::Dynamic ? body : nullptr;
}

bool PhysicsWorld::IsValid(BodyId body) const {
  return Find(body) != nullptr;
}

uint64_t PhysicsWorld::UserData(BodyId id) const {
  const BodyRecord* body = Find(id);
  return body ? body->userData : 0;
}

// Finds the shape slot behind a Bullet object, or -1. A trigger or heightfield names its shape
// itself, whatever the child index says. A body with one solid shape needs no child index, as that
// shape may not be in a compound at all. Otherwise the child index is a position in `solid`, since
// RebuildMainShape adds the children in that order.
int PhysicsWorld::ShapeOf(const btCollisionObject* object, int childIndex) const {
  int index = object->getUserIndex();
  if (index < 0 || static_cast<size_t>(index) >= bodies_.size()) return -1;
  int own = object->getUserIndex2();
  if (own >= 0) return own;
  const BodyRecord& body = bodies_[index];
  if (body.solid.size() == 1) return static_cast<int>(body.solid[0]);
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < body.solid.size()) {
    return static_cast<int>(body.solid[childIndex]);
  }
  return -1;
}

// --- Bodies ----------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  uint32_t index;
  // The slot freed last is used first; the arrays grow only when no slot is free.
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    index = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  BodyRecord& body = bodies_[index];
  body.alive = true;
  // From here on, handles to the slot's earlier body no longer match.
  ++body.generation;
  // Static wins when a description asks for both static and kinematic.
  body.motion = desc.isStatic    ? Motion::Static
                : desc.kinematic ? Motion::Kinematic
                                 : Motion::Dynamic;
  body.userData = desc.userData;
  body.mass = std::max(desc.mass, kMinMass);
  body.drag = std::max(desc.drag, 0.0f);
  body.angularDrag = std::max(desc.angularDrag, 0.0f);
  body.useGravity = desc.useGravity;
  body.continuous = desc.continuous;
  body.constraints = {desc.freezePositionX, desc.freezePositionY, desc.freezePositionZ,
                      desc.freezeRotationX, desc.freezeRotationY, desc.freezeRotationZ};
  body.stepVelocity = {};

  // Starts without mass or shape; ApplyShapes supplies both before the body enters the world.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
  info.m_startWorldTransform = ToBt(desc.position, desc.rotation);
  info.m_linearDamping = 0.0f;  // drag is applied by Step
  info.m_angularDamping = 0.0f;
  info.m_linearSleepingThreshold = kLinearSleep;
  info.m_angularSleepingThreshold = kAngularSleep;
  body.rigid = std::make_unique<btRigidBody>(info);
  // Has to be set before ApplyShapes adds the body, because adding runs the pair filter, and that
  // lets an object without an index touch everything.
  body.rigid->setUserIndex(static_cast<int>(index));
  ApplyShapes(index, desc.shapes);
  return IdOf(index);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  BodyRecord* body = Find(id);
  if (!body) return;
  // Comes first, while the pairs still tell what rested on this body. Releasing the shapes forgets
  // those pairs, and a sleeping stack would then stay hanging in the air.
  WakeTouching(id.index);
  world_->removeRigidBody(body->rigid.get());
  RemoveOwnObjects(*body);
  // Releasing queues exit events that name this body, so it happens before the slot is offered for
  // reuse.
  for (uint32_t shape : body->solid) ReleaseShape(shape);
  for (uint32_t shape : body->own) ReleaseShape(shape);
  body->solid.clear();
  body->own.clear();
  body->rigid.reset();
  body->compound.reset();
  body->alive = false;
  freeBodies_.push_back(id.index);
}

void PhysicsWorld::SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes) {
  if (Find(id)) ApplyShapes(id.index, shapes);
}

// Swaps the whole set of shapes of a body that may be new or already in the world. The body is
// taken out first and put back at the very end, so Bullet never simulates it half changed and the
// pair filter is asked afresh with the new shapes.
void PhysicsWorld::ApplyShapes(uint32_t index, const std::vector<ShapeDesc>& descs) {
  WakeTouching(index);
  BodyRecord& body = bodies_[index];
  // A body that CreateBody has just made is not in the world yet and has no broadphase handle.
  if (body.rigid->getBroadphaseHandle()) world_->removeRigidBody(body.rigid.get());
  RemoveOwnObjects(body);

  // Shapes that stay (same collider, same kind of response) keep their ids and so their pairs.
  constexpr uint32_t kTaken = UINT32_MAX;
  // Collects the previous ids of both kinds. An id that is used again is overwritten with kTaken
  // in this list, and what is left after the loop belongs to shapes that are gone.
  std::vector<uint32_t> old = std::move(body.solid);
  old.insert(old.end(), body.own.begin(), body.own.end());
  body.solid.clear();
  body.own.clear();
  for (const ShapeDesc& desc : descs) {
    if (desc.kind == ShapeDesc::Kind::Heightfield && body.motion != Motion::Static) {
      LogWarning("physics: heightfields belong on static bodies; shape " +
                 std::to_string(desc.userData) + " left out");
      continue;
    }
    // When several shapes share one userData, each description takes the next free match: two with
    // userData 7 take the first and the second old shape. A collider that turned from solid into
    // trigger gets a new id, so its contact pair is not carried on as a trigger pair.
    auto same = std::find_if(old.begin(), old.end(), [&](uint32_t shape) {
      return shape != kTaken && shapes_[shape].desc.userData == desc.userData &&
             shapes_[shape].desc.isTrigger == desc.isTrigger;
    });
    uint32_t shape = same != old.end() ? std::exchange(*same, kTaken) : NewShape(index);
    ShapeRecord& record = shapes_[shape];
    record.shape.reset();  // before its heightfield samples go
    record.desc = desc;
    if (desc.layer < 0 || desc.layer >= kLayerCount) {
      LogWarning("physics: layer " + std::to_string(desc.layer) + " is outside 0..31");
      record.desc.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    }
    record.shape = BuildShape(record.desc, record.local);
    // A shape that cannot be built gives its id back, and the body goes on with the others.
    if (!record.shape) {
      ReleaseShape(shape);
      continue;
    }
    record.shape->setUserPointer(this);
    record.shape->setUserIndex(static_cast<int>(shape));
    // Remembered per shape so that ShapesMayTouch searches the list of ignored pairs only for
    // shapes that occur in it.
    record.hasIgnores = filter_.HasIgnores(desc.userData);
    // These get a collision object of their own beside the body. A trigger needs the flag that
    // switches off contact response, and Bullet keeps that per object, not per child of a
    // compound.
    bool ownObject = desc.isTrigger || desc.kind == ShapeDesc::Kind::Heightfield;
    (ownObject ? body.own : body.solid).push_back(shape);
  }
  for (uint32_t shape : old) {
    if (shape != kTaken) ReleaseShape(shape);
  }

  // The order matters. The filter reads the aggregates as soon as the body is added, so they come
  // before that. Setting a mass of zero makes Bullet mark the body static, so the motion flags
  // come after the mass and put kinematic bodies right. Gravity, set along with those flags, is
  // stored as a force and needs the mass as well. Adding to the world comes last.
  UpdateAggregates(body);
  RebuildMainShape(index);
  UpdateMassProps(body);
  ApplyMotionFlags(body);
  UpdateContinuous(body);
  AddBodyToWorld(index);
}

uint32_t PhysicsWorld::NewShape(uint32_t body) {
  uint32_t index;
  if (!freeShapes_.empty()) {
    index = freeShapes_.back();
    freeShapes_.pop_back();
  } else {
    index = static_cast<uint32_t>(shapes_.size());
    shapes_.emplace_back();
  }
  // Sets just the owner; the description and the Bullet shape are the caller's to fill in, and
  // until then the record still has none.
  ShapeRecord& record = shapes_[index];
  record.alive = true;
  record.body = body;
  return index;
}

void PhysicsWorld::ReleaseShape(uint32_t index) {
  // Must be first: the exit events are made from this record's description and owner, which are
  // wiped below.
  ForgetPairs(index);
  ShapeRecord& record = shapes_[index];
  if (record.object && record.object->getBroadphaseHandle()) {
    world_->removeCollisionObject(record.object.get());
  }
  // The object goes before the shape it points to.
  record.object.reset();
  record.shape.reset();
  record.desc = {};
  record.alive = false;
  freeShapes_.push_back(index);
}

// Takes a shape out of both pair trackers before its id is reused. A trigger pair leaves an exit
// event behind for the next Step to deliver, while a contact that ends this way is dropped without
// any event.
void PhysicsWorld::ForgetPairs(uint32_t shape) {
  forgotten_.clear();
  triggerPairs_.Forget(shape, forgotten_);
  for (uint64_t key : forgotten_)
    pendingExits_.push_back(MakeTriggerEvent(TriggerEvent::Exit, key));
  // Forget appends, so the trigger keys have to go before the contact keys are gathered.
  forgotten_.clear();
  contactPairs_.Forget(shape, forgotten_);
}

void PhysicsWorld::AddOwnObject(uint32_t index) {
  ShapeRecord& record = shapes_[index];
  const BodyRecord& body = bodies_[record.body];
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  // Marked static so that Bullet never simulates it; Step moves it along with its body.
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (record.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  // Both indices are set before the object is added, since the pair filter reads them at that
  // moment.
  object->setUserIndex(static_cast<int>(record.body));
  object->setUserIndex2(static_cast<int>(index));
  object->setWorldTransform(body.rigid->getWorldTransform() * record.local);
  // Objects of a static body start asleep, so they are tested only against something awake. Those
  // of a moving body start awake, and Step then keeps them in line with the body.
  object->forceActivationState(body.motion == Motion::Static ? ISLAND_SLEEPING : ACTIVE_TAG);
  world_->addCollisionObject(object.get(), kGroup, kMask);
  record.object = std::move(object);
}

void PhysicsWorld::RemoveOwnObjects(BodyRecord& body) {
  // The ids stay in body.own, so the caller can still release the shapes or give them new objects.
  // Objects already gone are skipped, which makes a second call harmless.
  for (uint32_t shape : body.own) {
    ShapeRecord& record = shapes_[shape];
    if (!record.object) continue;
    world_->removeCollisionObject(record.object.get());
    record.object.reset();
  }
}

void PhysicsWorld::RebuildMainShape(uint32_t index) {
  BodyRecord& body = bodies_[index];
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* main;
  // A lone shape without offset is used as it is and spares Bullet the detour through a compound.
  // ShapeOf and ObjectsMayTouch treat every body with one solid shape alike, so it makes no
  // difference to them which way was taken.
  if (body.solid.size() == 1 && IsIdentity(shapes_[body.solid[0]].local)) {
    main = shapes_[body.solid[0]].shape.get();
  } else {
    // No solid shapes gives an empty compound: the body still moves but touches nothing.
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solid.size()));
    // The children keep the order of body.solid, because ShapeOf reads Bullet's child index as a
    // position in that list.
    for (uint32_t shape : body.solid) {
      compound->addChildShape(shapes_[shape].local, shapes_[shape].shape.get());
    }
    main = compound.get();
  }
  // The body is pointed at its new shape before the old compound is destroyed by the assignment
  // that follows.
  body.rigid->setCollisionShape(main);
  body.compound = std::move(compound);
}

void PhysicsWorld::UpdateMassProps(BodyRecord& body) {
  btRigidBody& rb = *body.rigid;
  if (body.motion == Motion::Dynamic) {
    std::vector<ShapePart> parts;
    parts.reserve(body.solid.size());
    for (uint32_t shape : body.solid) {
      const ShapeRecord& record = shapes_[shape];
      parts.push_back({&record.desc, record.shape.get(), record.local});
    }
    // Only solid shapes count towards the inertia; triggers and heightfields add nothing to it.
    rb.setMassProps(body.mass, CombinedInertia(parts, body.mass));
    const Constraints& c = body.constraints;
    rb.setLinearFactor(Factor(c.freezePositionX, c.freezePositionY, c.freezePositionZ));
    rb.setAngularFactor(Factor(c.freezeRotationX, c.freezeRotationY, c.freezeRotationZ));
    // Takes away speed along axes that have just been frozen: with y frozen, (3, 2, 0) becomes (3,
    // 0, 0). The factors alone would stop new pushes but leave the old motion running.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
  } else {
    // Static and kinematic bodies count as infinitely heavy, which is what zero means here;
    // nothing that hits them can move them.
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
  }
  // Bullet keeps the inverse inertia in world axes as well, and this brings it in line with the
  // new values and the present rotation.
  rb.updateInertiaTensor();
}

void PhysicsWorld::ApplyMotionFlags(BodyRecord& body) {
  btRigidBody& rb = *body.rigid;
  // Clears both marks first, so that a change of motion leaves no trace of the former one. Other
  // flags stay as they are.
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  switch (body.motion) {
    case Motion::Static:
      rb.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
      rb.forceActivationState(ISLAND_SLEEPING);
      break;
    case Motion::Kinematic:
      rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A kinematic body must not fall asleep: Bullet would stop working out its speed from the
      // poses it is given, and it would no longer push anything properly.
      rb.forceActivationState(DISABLE_DEACTIVATION);
      break;
    case Motion::Dynamic:
      rb.setCollisionFlags(flags);
      rb.forceActivationState(ACTIVE_TAG);
      // Starts the wait for sleep afresh, so a changed body is not put to sleep on time it
      // gathered earlier.
      rb.setDeactivationTime(0.0f);
      break;
  }
  ApplyGravity(body);
}

void PhysicsWorld::ApplyGravity(BodyRecord& body) {
  btRigidBody& rb = *body.rigid;
  bool falls = body.motion == Motion::Dynamic && body.useGravity;
  // Without this flag Bullet would write the world's gravity onto the body when it is added or
  // when the world's gravity changes. The explicit value below is then the one that counts.
  rb.setFlags(falls ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                    : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(falls ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::UpdateContinuous(BodyRecord& body) {
  btRigidBody& rb = *body.rigid;
  // A sweepMotion of zero marks a body that is never swept, and PickSweeps passes over it.
  if (body.motion != Motion::Dynamic || body.solid.empty()) {
    body.sweepMotion = 0.0f;
    rb.setCcdMotionThreshold(0.0f);
    return;
  }
  float radius = Mathf::Infinity;
  for (uint32_t shape : body.solid) radius = std::min(radius, InscribedRadius(shapes_[shape].desc));
  // A paper-thin shape could bring the radius down to almost nothing. The floor keeps the
  // threshold above zero, which Bullet would read as no sweeping at all.
  radius = std::max(radius, 1e-3f);
  rb.setCcdSweptSphereRadius(radius);
  // With solid shapes of inscribed radius 0.5 and 0.2 the body sweeps once it moves more than 0.2
  // in a step, which at 50 steps a second is 10 m/s. The value is kept in the record because
  // PickSweeps overwrites Bullet's threshold.
  body.sweepMotion = body.continuous ? kForcedSweepMotion : radius;
  rb.setCcdMotionThreshold(body.sweepMotion);
}

void PhysicsWorld::UpdateAggregates(BodyRecord& body) {
  // Sums up the solid shapes so that whole bodies can be ruled out at once: shapes on layers 0 and
  // 3 give layerBits 9. The sums may allow more than single shapes do, but never less. Without
  // solid shapes they stay 0, and the main object touches nothing.
  body.layerBits = 0;
  body.collideMask = 0;
  body.solidIgnores = false;
  for (uint32_t shape : body.solid) {
    const ShapeRecord& record = shapes_[shape];
    body.layerBits |= 1u << record.desc.layer;
    body.collideMask |= filter_.LayerRow(record.desc.layer);
    body.solidIgnores = body.solidIgnores || record.hasIgnores;
  }
}

void PhysicsWorld::AddBodyToWorld(uint32_t index) {
  BodyRecord& body = bodies_[index];
  world_->addRigidBody(body.rigid.get(), kGroup, kMask);
  for (uint32_t shape : body.own) AddOwnObject(shape);
}

void PhysicsWorld::SyncOwnObjects(const BodyRecord& body) {
  const btTransform& pose = body.rigid->getWorldTransform();
  for (uint32_t shape : body.own) {
    btCollisionObject* object = shapes_[shape].object.get();
    object->setWorldTransform(pose * shapes_[shape].local);
    // Step does not refresh the boxes of sleeping objects, and a query may come before the next
    // step, so each box is updated right after its object is moved.
    world_->updateSingleAabb(object);
  }
}

// --- Pose and motion -------------------------------------------------------------------------

void PhysicsWorld::SetPose(BodyId id, Vec3 position, Quat rotation) {
  BodyRecord* body = Find(id);
  if (!body) return;
  btRigidBody& rb = *body->rigid;
  btTransform pose = ToBt(position, rotation);
  if (use_ == Use::Queries) {
    // Nothing here is simulated: the placement and the boxes are all there is to keep.
    rb.setWorldTransform(pose);
    world_->updateSingleAabb(&rb);
    SyncOwnObjects(*body);
    return;
  }
  if (body->motion == Motion::Kinematic) {
    // Bullet derives the push speed from the previous step's pose at the next step.
    rb.setWorldTransform(pose);
  } else {
    // Also moves the pose Bullet predicts from, so the jump does not look like a very fast motion.
    // The velocity is kept.
    rb.setCenterOfMassTransform(pose);
    if (body->motion == Motion::Dynamic) rb.activate(true);
  }
  // Brings the box along at once, so that a query made before the next step finds the body in its
  // new place.
  world_->updateSingleAabb(&rb);
  SyncOwnObjects(*body);
  // What lay asleep on a static body would not notice it leaving.
  if (body->motion == Motion::Static) WakeTouching(id.index);
}

Pose PhysicsWorld::GetPose(BodyId id) const {
  const BodyRecord* body = Find(id);
  // A stale handle gives a default pose, which cannot be told apart from a body that really has
  // it; IsValid can tell.
  if (!body) return {};
  const btTransform& pose = body->rigid->getWorldTransform();
  return {FromBt(pose.getOrigin()), FromBt(pose.getRotation())};
}

Vec3 PhysicsWorld::GetVelocity(BodyId id) const {
  const BodyRecord* body = Find(id);
  return body ? FromBt(body->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity) {
  BodyRecord* body = FindDynamic(id);
  if (!body) return;
  // The factor is 0 on frozen axes, so no speed can be set along them.
  body->rigid->setLinearVelocity(ToBt(velocity) * body->rigid->getLinearFactor());
  // A sleeping body would otherwise hold the new velocity without moving.
  body->rigid->activate(true);
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  const BodyRecord* body = Find(id);
  return body ? FromBt(body->rigid->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 radiansPerSecond) {
  BodyRecord* body = FindDynamic(id);
  if (!body) return;
  body->rigid->setAngularVelocity(ToBt(radiansPerSecond) * body->rigid->getAngularFactor());
  body->rigid->activate(true);
}

// --- Forces ----------------------------------------------------------------------------------

void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode) {
  BodyRecord* body = FindDynamic(id);
  if (!body) return;
  btRigidBody& rb = *body->rigid;
  btVector3 f = ToBt(force);
  // Forces gather until the next step, while impulses change the velocity here. Bullet divides
  // both by the mass, so the two modes that should not depend on it multiply by it first: a
  // VelocityChange of 3 on a mass of 2 becomes an impulse of 6, and 6 / 2 is 3 again.
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      rb.applyCentralForce(f * rb.getMass());
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      rb.applyCentralImpulse(f * rb.getMass());
      break;
  }
  rb.activate(true);
}

void PhysicsWorld::AddRelativeForce(BodyId id, Vec3 force, ForceMode mode) {
  if (const BodyRecord* body = FindDynamic(id)) {
    // The force is given in the body's axes. Only its rotation is applied, as a direction has no
    // position to shift.
    AddForce(id, FromBt(body->rigid->getWorldTransform().getBasis() * ToBt(force)), mode);
  }
}

void PhysicsWorld::AddTorque(BodyId id, Vec3 torque, ForceMode mode) {
  BodyRecord* body = FindDynamic(id);
  if (!body) return;
  btRigidBody& rb = *body->rigid;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inertia differs from axis to axis, so one factor such as the mass in AddForce cannot
      // cancel it. The torque is multiplied by the full inertia, which Bullet then divides out
      // again.
      rb.applyTorque(WorldInertiaTimes(rb, t));
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // Adds straight to the velocity, where inertia plays no part. This bypasses Bullet's own use
      // of the angular factor, so it is applied by hand to keep frozen axes still.
      rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
      break;
  }
  rb.activate(true);
}

void PhysicsWorld::AddRelativeTorque(BodyId id, Vec3 torque, ForceMode mode) {
  if (const BodyRecord* body = FindDynamic(id)) {
    AddTorque(id, FromBt(body->rigid->getWorldTransform().getBasis() * ToBt(torque)), mode);
  }
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vec3 force, Vec3 position, ForceMode mode) {
  BodyRecord* body = FindDynamic(id);
  if (!body) return;
  btRigidBody& rb = *body->rigid;
  btVector3 f = ToBt(force);
  // Bullet expects the point relative to the centre of mass, in world axes. A push beside the
  // centre also turns the body: the longer the arm across the force, the stronger the turn.
  btVector3 arm = ToBt(position) - rb.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      // Scaling by the mass makes the straight part of the push independent of it; how far the
      // body turns still depends on its inertia.
      rb.applyForce(f * rb.getMass(), arm);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      rb.applyImpulse(f * rb.getMass(), arm);
      break;
  }
  rb.activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vec3 centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
  BodyRecord* body = FindDynamic(id);
  if (!body) return;
  const btTransform& pose = body->rigid->getWorldTransform();
  Vec3 origin = FromBt(pose.getOrigin());
  // Looks for the point of the solid shapes nearest to the blast. The body's origin stands in when
  // there are none.
  Vec3 closest = origin;
  float best = Mathf::Infinity;
  for (uint32_t shape : body->solid) {
    const ShapeRecord& record = shapes_[shape];
    Vec3 point = ClosestPointOnShape(record.desc, pose * record.local, centre);
    float d = SqrLength(point - centre);
    if (d < best) {
      best = d;
      closest = point;
    }
  }
  float distance = Distance(closest, centre);
  // A radius of zero or less means no limit and no fading. Otherwise the push falls off evenly to
  // nothing at the rim: 100 with radius 10 at distance 4 gives 60.
  if (radius > 0.0f && distance > radius) return;
  float strength = radius > 0.0f ? force * (1.0f - distance / radius) : force;
  // Lowering the centre tilts the push upwards. This affects the direction only; the strength
  // above is measured from the true centre.
  Vec3 blast = centre - Vec3{0.0f, upwardsModifier, 0.0f};
  Vec3 direction = Normalized(closest - blast);
  // With the nearest point right at the lowered centre there is no direction to take, so the push
  // goes towards the body's origin, and if that is there as well, straight up.
  if (direction == Vec3::zero()) direction = Normalized(origin - blast);
  if (direction == Vec3::zero()) direction = Vec3::up();
  AddForceAtPosition(id, direction * strength, closest, mode);
}

// --- Body settings ---------------------------------------------------------------------------

void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyRecord* body = Find(id);
  if (!body || body->motion == Motion::Static) return;
  body->mass = std::max(mass, kMinMass);
  // A kinematic body just remembers the mass; it is applied when SetKinematic makes the body
  // dynamic.
  if (body->motion == Motion::Dynamic) UpdateMassProps(*body);
}

float PhysicsWorld::GetMass(BodyId id) const {
  const BodyRecord* body = Find(id);
  // Reads the record, not Bullet, which holds zero for a kinematic body.
  return body && body->motion != Motion::Static ? body->mass : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
  // Negative drag would make Decay return more than 1 and speed the body up each step.
  if (BodyRecord* body = Find(id)) body->drag = std::max(drag, 0.0f);
}

void PhysicsWorld::SetAngularDrag(BodyId id, float angularDrag) {
  if (BodyRecord* body = Find(id)) body->angularDrag = std::max(angularDrag, 0.0f);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  BodyRecord* body = Find(id);
  if (!body || body->motion == Motion::Static) return;
  Motion motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
  if (body->motion == motion) return;
  btRigidBody& rb = *body->rigid;
  // Taking the body out drops its pairs, and adding it again asks the filter anew. That is needed
  // because the answer depends on the motion: two bodies that are both not dynamic have no solid
  // pair. The triggers stay in the world, as their pairs are not judged by that rule.
  world_->removeRigidBody(&rb);
  body->motion = motion;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  // Bullet reads the speed of a kinematic body from the difference between this pose and the
  // current one. Making them equal keeps an old prediction from turning into a sudden push.
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  UpdateMassProps(*body);
  ApplyMotionFlags(*body);
  UpdateContinuous(*body);
  world_->addRigidBody(&rb, kGroup, kMask);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
  const BodyRecord* body = Find(id);
  return body && body->motion == Motion::Kinematic;
}

bool PhysicsWorld::IsStatic(BodyId id) const {
  const BodyRecord* body = Find(id);
  return body && body->motion == Motion::Static;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  BodyRecord* body = Find(id);
  if (!body || body->useGravity == useGravity) return;
  body->useGravity = useGravity;
  ApplyGravity(*body);
  // Bullet applies no gravity to sleepers, so a body that slept in mid-air would not start to
  // fall.
  if (body->motion == Motion::Dynamic) body->rigid->activate(true);
}

void PhysicsWorld::SetConstraints(BodyId id, const Constraints& constraints) {
  BodyRecord* body = Find(id);
  if (!body) return;
  body->constraints = constraints;
  // Sets the factors and removes speed along the axes now frozen. A kinematic body keeps the
  // constraints for the time it becomes dynamic.
  if (body->motion == Motion::Dynamic) UpdateMassProps(*body);
}

void PhysicsWorld::SetContinuous(BodyId id, bool continuous) {
  BodyRecord* body = Find(id);
  if (!body) return;
  body->continuous = continuous;
  UpdateContinuous(*body);
}

void PhysicsWorld::Sleep(BodyId id) {
  BodyRecord* body = FindDynamic(id);
  if (!body) return;
  btRigidBody& rb = *body->rigid;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  // Forces added since the last step would otherwise act when the body wakes.
  rb.clearForces();
  rb.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
  if (BodyRecord* body = FindDynamic(id)) body->rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodyRecord* body = Find(id);
  // A body that is merely slow and about to fall asleep still counts as awake.
  return body && body->motion == Motion::Dynamic &&
         body->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Bullet passes the change on to awake bodies only.
  for (BodyRecord& body : bodies_) {
    if (body.alive && body.motion == Motion::Dynamic && body.useGravity) {
      // Sleepers get the new value but are not woken; they feel it when something else wakes them.
      body.rigid->setGravity(ToBt(gravity));
    }
  }
}

// --- Filtering -------------------------------------------------------------------------------

bool PhysicsWorld::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
  int bodyA = a->getUserIndex();
  int bodyB = b->getUserIndex();
  // Objects that stand for no body are not this filter's business and are let through.
  if (bodyA < 0 || bodyB < 0) return true;
  // Keeps a body's triggers and solid parts from reporting each other.
  if (bodyA == bodyB) return false;
  const BodyRecord& A = bodies_[bodyA];
  const BodyRecord& B = bodies_[bodyB];
  if (A.motion == Motion::Static && B.motion == Motion::Static) return false;
  int ownA = a->getUserIndex2();
  int ownB = b->getUserIndex2();
  bool triggerA = ownA >= 0 && shapes_[ownA].desc.isTrigger;
  bool triggerB = ownB >= 0 && shapes_[ownB].desc.isTrigger;
  // Two solid objects that cannot be pushed have nothing to settle. Triggers are exempt, so a
  // kinematic body entering a static trigger is still noticed.
  if (!triggerA && !triggerB && A.motion != Motion::Dynamic && B.motion != Motion::Dynamic) {
    return false;
  }
  uint32_t bitsA = ownA >= 0 ? 1u << shapes_[ownA].desc.layer : A.layerBits;
  uint32_t maskB = ownB >= 0 ? filter_.LayerRow(shapes_[ownB].desc.layer) : B.collideMask;
  // One direction is enough because the layer matrix is symmetric. With A on layers 0 and 3 (bits
  // 9) and B colliding with layer 1 alone (mask 2), 9 & 2 is 0 and the pair is refused before
  // looking at single shapes.
  if ((bitsA & maskB) == 0) return false;
  // Objects of one shape are filtered in full here; compounds go on shape by shape.
  int singleA = ownA >= 0 ? ownA : (A.solid.size() == 1 ? static_cast<int>(A.solid[0]) : -1);
  int singleB = ownB >= 0 ? ownB : (B.solid.size() == 1 ? static_cast<int>(B.solid[0]) : -1);
  if (singleA >= 0 && singleB >= 0) return ShapesMayTouch(singleA, singleB);
  return true;
}

bool PhysicsWorld::ShapesMayTouch(uint32_t a, uint32_t b) const {
  const ShapeRecord& A = shapes_[a];
  const ShapeRecord& B = shapes_[b];
  if (!filter_.LayersCollide(A.desc.layer, B.desc.layer)) return false;
  // The flags come first and spare most shapes the search in the list. One flag is enough to go
  // on, since both colliders of an ignored pair occur in it.
  return !((A.hasIgnores || B.hasIgnores) && filter_.Ignored(A.desc.userData, B.desc.userData));
}

bool PhysicsWorld::ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  auto* world = static_cast<const PhysicsWorld*>(a->getUserPointer());
  // Shapes without a world, like the sphere used for queries, pass unfiltered; the query's own
  // callback judges them.
  if (world == nullptr || world != b->getUserPointer()) return true;
  return world->ShapesMayTouch(a->getUserIndex(), b->getUserIndex());
}

void PhysicsWorld::Refresh(btCollisionObject* object) {
  // Bullet drops the object's pairs and makes a new proxy, so the pair filter is asked again for
  // whatever overlaps it.
  if (object && object->getBroadphaseHandle()) world_->refreshBroadphaseProxy(object);
}

void PhysicsWorld::RefreshBody(BodyRecord& body) {
  Refresh(body.rigid.get());
  for (uint32_t shape : body.own) Refresh(shapes_[shape].object.get());
  // What it was resting on may just have stopped colliding with it.
  if (body.motion == Motion::Dynamic) body.rigid->activate(true);
}

// Wakes the dynamic bodies that shared a contact or trigger pair with this one at the last Step.
// It depends on those pairs, so it has to run before ForgetPairs removes them.
void PhysicsWorld::WakeTouching(uint32_t index) {
  auto wake = [this](uint32_t shape) {
    BodyRecord& body = bodies_[shapes_[shape].body];
    if (body.motion == Motion::Dynamic) body.rigid->activate(true);
  };
  for (const PairTracker* tracker : {&contactPairs_, &triggerPairs_}) {
    for (uint64_t key : tracker->Current()) {
      uint32_t a = PairTracker::First(key);
      uint32_t b = PairTracker::Second(key);
      if (shapes_[a].body == index) wake(b);
      if (shapes_[b].body == index) wake(a);
    }
  }
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
  if (!filter_.SetLayersCollide(layerA, layerB, collide)) return;
  for (BodyRecord& body : bodies_) {
    if (!body.alive) continue;
    // The filter reads the aggregates while the proxies are being renewed, so these are recomputed
    // first.
    UpdateAggregates(body);
    RefreshBody(body);
  }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  return filter_.LayersCollide(layerA, layerB);
}

void PhysicsWorld::IgnoreCollision(uint64_t shapeA, uint64_t shapeB, bool ignore) {
  if (!filter_.SetIgnored(shapeA, shapeB, ignore)) return;
  // Several shapes may carry the same userData, so the search does not end at the first match.
  for (ShapeRecord& record : shapes_) {
    if (!record.alive || (record.desc.userData != shapeA && record.desc.userData != shapeB)) {
      continue;
    }
    // Asked anew instead of copied from `ignore`, because the collider may occur in other pairs:
    // with (5, 7) and (5, 9) ignored, lifting the first leaves the flag set for 5.
    record.hasIgnores = filter_.HasIgnores(record.desc.userData);
    BodyRecord& body = bodies_[record.body];
    UpdateAggregates(body);
    RefreshBody(body);
  }
}

// --- Stepping --------------------------------------------------------------------------------

// Objects near a sweep that Bullet would test it against: not the body itself, not triggers,
// nothing the pair filter keeps apart, and ground only where it rises to the sweep.
class PhysicsWorld::SweepCandidates : public btBroadphaseAabbCallback {
 public:
  SweepCandidates(const PhysicsWorld& world, uint32_t body, const btVector3& min,
                  const btVector3& max)
      : world_(world), body_(body), min_(min), max_(max) {}

  bool process(const btBroadphaseProxy* proxy) override {
    // One candidate settles the question, so later calls do no further work.
    if (found_) return false;
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int index = other->getUserIndex();
    if (index < 0 || static_cast<uint32_t>(index) == body_) return true;
    // A sweep stops only at things that push back, and triggers do not.
    if (!other->hasContactResponse()) return true;
    if (!world_.ObjectsMayTouch(world_.bodies_[body_].rigid.get(), other)) return true;
    const int own = other->getUserIndex2();
    if (own >= 0 && world_.shapes_[own].desc.kind == ShapeDesc::Kind::Heightfield &&
        AboveGround(world_.shapes_[own], world_.bodies_[index].rigid->getWorldTransform(), min_,
                    max_)) {
      return true;
    }
    found_ = true;
    return false;
  }

  bool found() const { return found_; }

 private:
  const PhysicsWorld& world_;
  uint32_t body_;
  btVector3 min_, max_;
  bool found_ = false;
};

bool PhysicsWorld::AboveGround(const ShapeRecord& field, const btTransform& pose,
                               const btVector3& min, const btVector3& max) {
  const ShapeDesc& d = field.desc;
  // The box in the grid's own axes, corner at the origin (conservative when turned).
  const btTransform toGrid = (pose * ToBt(d.localPosition, d.localRotation)).inverse();
  // Starts inside out, so that the first corner sets both bounds.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 hi = -lo;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the counter pick the side on each axis: corner 5 (binary 101) is max x,
    // min y, max z.
    const btVector3 p = toGrid * btVector3(corner & 1 ? max.x() : min.x(),
                                           corner & 2 ? max.y() : min.y(),
                                           corner & 4 ? max.z() : min.z());
    lo.setMin(p);
    hi.setMax(p);
  }
  const int lastX = d.samplesX - 1;
  const int lastZ = d.samplesZ - 1;
  // Rounds outwards to take in the samples of each cell the box touches: with cells of 2, a box
  // from 3 to 5 covers samples 1 to 3. The results are then cut to the grid.
  const int i0 = std::max(0, static_cast<int>(std::floor(lo.x() / d.cellSize)));
  const int i1 = std::min(lastX, static_cast<int>(std::ceil(hi.x() / d.cellSize)));
  const int j0 = std::max(0, static_cast<int>(std::floor(lo.z() / d.cellSize)));
  const int j1 = std::min(lastZ, static_cast<int>(std::ceil(hi.z() / d.cellSize)));
  if (i0 > i1 || j0 > j1) return true;  // beside the grid
  // Between its samples the ground is made of flat triangles, so it rises no higher than the
  // highest sample around them.
  float highest = -BT_LARGE_FLOAT;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i)
      highest = std::max(highest, d.heights[static_cast<size_t>(j) * d.samplesX + i]);
  // Room for the ground's collision margin.
  return lo.y() > highest + 0.1f;
}

// Decides for each fast body whether Bullet should sweep it, by looking for anything solid near
// its path. It runs twice a step because the solver changes the velocities, and with them the
// path, between the two sweeps.
void PhysicsWorld::PickSweeps(float dt, bool solved) {
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    BodyRecord& body = bodies_[i];
    // Bodies that never sweep and sleepers keep the threshold they have.
    if (!body.alive || body.sweepMotion <= 0.0f || !body.rigid->isActive()) continue;
    btRigidBody& rb = *body.rigid;
    // The path Bullet is about to sweep: to the pose it predicted for the step before the
    // solver ran, along the solved velocity after.
    const btVector3 from = rb.getWorldTransform().getOrigin();
    const btVector3 to = solved ? from + rb.getLinearVelocity() * dt
                                : rb.getInterpolationWorldTransform().getOrigin();
    btVector3 min = from, max = from;
    min.setMin(to);
    max.setMax(to);
    // Widens the box by the swept sphere, a fixed margin and 5 percent of the path: radius 0.5
    // over 4 m gives 0.5 + 0.1 + 0.2 = 0.8 on each side.
    const float reach = rb.getCcdSweptSphereRadius() + 0.1f + 0.05f * from.distance(to);
    min -= btVector3(reach, reach, reach);
    max += btVector3(reach, reach, reach);
    SweepCandidates candidates(*this, i, min, max);
    broadphase_->aabbTest(min, max, candidates);
    // A threshold of 0 switches Bullet's sweep off for this body; otherwise the one from
    // UpdateContinuous is put back.
    rb.setCcdMotionThreshold(candidates.found() ? body.sweepMotion : 0.0f);
  }
}

// The event lists are rebuilt on each call, so they have to be read before the next one.
void PhysicsWorld::Step(float dt) {
  contactStarts_.clear();
  // Exits of shapes released since the last step are delivered ahead of this step's events.
  triggerEvents_.assign(pendingExits_.begin(), pendingExits_.end());
  pendingExits_.clear();

  for (BodyRecord& body : bodies_) {
    if (!body.alive || body.motion == Motion::Static) continue;
    btRigidBody& rb = *body.rigid;
    bool active = rb.isActive();
    if (body.motion == Motion::Dynamic) {
      if (active) {
        rb.setLinearVelocity(rb.getLinearVelocity() * Decay(body.drag, dt));
        rb.setAngularVelocity(rb.getAngularVelocity() * Decay(body.angularDrag, dt));
      }
      // Kept for the contact events, because the solver changes the velocity as soon as bodies
      // meet.
      body.stepVelocity = FromBt(rb.getLinearVelocity());
    }
    // A body's triggers sleep with it, so that two sleepers do not test each other.
    int state = active ? ACTIVE_TAG : ISLAND_SLEEPING;
    for (uint32_t shape : body.own) shapes_[shape].object->forceActivationState(state);
  }

  // With no substeps allowed Bullet advances by dt in a single step. Otherwise it would save time
  // up and run as many fixed steps as fit.
  world_->stepSimulation(dt, 0, dt);

  for (BodyRecord& body : bodies_) {
    if (!body.alive || body.motion == Motion::Static) continue;
    if (body.motion == Motion::Kinematic) {
      // Known only now: Bullet works it out during the step from how far SetPose moved the body.
      body.stepVelocity = FromBt(body.rigid->getLinearVelocity());
    }
    // Contacts were found inside the step, before the bodies moved on. This puts the triggers
    // where the bodies are now, for the queries and the next step.
    if (!body.own.empty() && body.rigid->isActive()) SyncOwnObjects(body);
  }
  CollectPairs();
}

void PhysicsWorld::CollectPairs() {
  contactScratch_.clear();
  triggerScratch_.clear();
  contactManifolds_.clear();
  int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    // A manifold lives as long as the boxes overlap, so an empty one means near but not touching.
    if (manifold->getNumContacts() == 0) continue;
    const btManifoldPoint& point = manifold->getContactPoint(0);
    int a = ShapeOf(manifold->getBody0(), point.m_index0);
    int b = ShapeOf(manifold->getBody1(), point.m_index1);
    if (a < 0 || b < 0 || a == b) continue;
    const ShapeRecord& A = shapes_[a];
    const ShapeRecord& B = shapes_[b];
    if (A.desc.isTrigger || B.desc.isTrigger) {
      // The trigger goes first; of two triggers, the lower id.
      bool aFirst = A.desc.isTrigger && (!B.desc.isTrigger || a < b);
      triggerScratch_.push_back(aFirst ? PairTracker::Key(a, b) : PairTracker::Key(b, a));
    } else if (bodies_[A.body].motion == Motion::Dynamic ||
               bodies_[B.body].motion == Motion::Dynamic) {
      // The lower id goes first, so the pair has the same key in whatever order Bullet lists the
      // two bodies. A changed order would look like one contact ending and another starting.
      uint64_t key = PairTracker::Key(std::min(a, b), std::max(a, b));
      contactScratch_.push_back(key);
      // The tracker knows keys only; the index leads back to the manifold when an event is needed.
      contactManifolds_.push_back({key, i});
    }
  }

  contactPairs_.Update(contactScratch_);
  if (!contactPairs_.Started().empty()) {
    std::sort(contactManifolds_.begin(), contactManifolds_.end());
    for (uint64_t key : contactPairs_.Started()) {
      // INT_MIN sorts before any manifold index, so this lands on the first manifold of the key.
      // There always is one, as each started key was put into both lists above.
      auto it = std::lower_bound(contactManifolds_.begin(), contactManifolds_.end(),
                                 std::pair<uint64_t, int>{key, INT_MIN});
      contactStarts_.push_back(MakeContactEvent(it->second));
    }
  }

  triggerPairs_.Update(triggerScratch_);
  // Exits are listed before entries. Pairs of released shapes were already taken out by
  // ForgetPairs, so the ids in these keys still name the shapes that touched.
  for (uint64_t key : triggerPairs_.Ended()) {
    triggerEvents_.push_back(MakeTriggerEvent(TriggerEvent::Exit, key));
  }
  for (uint64_t key : triggerPairs_.Started()) {
    triggerEvents_.push_back(MakeTriggerEvent(TriggerEvent::Enter, key));
  }
}

ContactEvent PhysicsWorld::MakeContactEvent(int index) const {
  const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(index);
  const btManifoldPoint& first = manifold->getContactPoint(0);
  const ShapeRecord& A = shapes_[ShapeOf(manifold->getBody0(), first.m_index0)];
  const ShapeRecord& B = shapes_[ShapeOf(manifold->getBody1(), first.m_index1)];
  btVector3 point(0, 0, 0);
  btVector3 normal(0, 0, 0);
  float impulse = 0.0f;
  int points = manifold->getNumContacts();
  // Merges the contacts into one event: the mean of the midpoints, the summed direction and the
  // total impulse, so impulses of 1.5 and 2.5 report 4.
  for (int i = 0; i < points; ++i) {
    const btManifoldPoint& p = manifold->getContactPoint(i);
    point += 0.5f * (p.getPositionWorldOnA() + p.getPositionWorldOnB());
    normal += p.m_normalWorldOnB;
    impulse += p.getAppliedImpulse();
  }
  ContactEvent event;
  event.bodyA = IdOf(A.body);
  event.bodyB = IdOf(B.body);
  event.shapeA = A.desc.userData;
  event.shapeB = B.desc.userData;
  // The count is not zero, as CollectPairs passes over manifolds without contacts.
  event.point = FromBt(point / static_cast<float>(points));
  event.normal = Normalized(FromBt(normal));
  // Uses the velocities Step noted, not the present ones, which the collision has already changed.
  // A static body's stays zero from its creation.
  event.relativeVelocity = bodies_[A.body].stepVelocity - bodies_[B.body].stepVelocity;
  event.impulse = impulse;
  return event;
}

TriggerEvent PhysicsWorld::MakeTriggerEvent(TriggerEvent::Kind kind, uint64_t key) const {
  // Relies on CollectPairs having put the trigger in the first half of the key.
  const ShapeRecord& trigger = shapes_[PairTracker::First(key)];
  const ShapeRecord& other = shapes_[PairTracker::Second(key)];
  return {kind, IdOf(trigger.body), IdOf(other.body), trigger.desc.userData, other.desc.userData};
}

// --- Queries ---------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) const {
  return NearestOnRay(origin, direction, maxDistance, layerMask, hitTriggers, nullptr);
}

std::optional<RayHit> PhysicsWorld::NearestOnRay(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers,
                                                 const std::function<bool(uint64_t)>* accept) const {
  Vec3 dir = Normalized(direction);
  float length = std::min(maxDistance, kMaxRayLength);
  // Written as a negated comparison so that a NaN length is refused along with zero and negative
  // ones. An infinite distance has already been cut to kMaxRayLength.
  if (dir == Vec3::zero() || !(length > 0.0f)) return std::nullopt;
  QueryFilter filter(*this, layerMask, hitTriggers);
  std::vector<RayHit> hits;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * length);
  // The nearest hit taken so far shortens the ray: what lies beyond it is never tested.
  RayCollector collector(filter, from, to, false, hits, accept);
  world_->rayTest(from, to, collector);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RayHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                             uint32_t layerMask, bool hitTriggers) const {
  std::vector<RayHit> hits;
  Vec3 dir = Normalized(direction);
  float length = std::min(maxDistance, kMaxRayLength);
  if (dir == Vec3::zero() || !(length > 0.0f)) return hits;
  QueryFilter filter(*this, layerMask, hitTriggers);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * length);
  RayCollector collector(filter, from, to, true, hits);
  world_->rayTest(from, to, collector);
  // Ties in the order of the shapes' userData, whatever order the broadphase gave.
  std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.shape < b.shape;
  });
  // A shape can be crossed more than once (a heightfield's triangles); keep its nearest hit.
  std::vector<RayHit> unique;
  // The list is sorted by distance, so the first time a shape turns up is its nearest hit. Shapes
  // of one body that share a userData count as the same shape here.
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = std::any_of(
        hits.begin(), hits.begin() + static_cast<ptrdiff_t>(i),
        [&](const RayHit& h) { return h.shape == hits[i].shape && h.body == hits[i].body; });
    if (!seen) unique.push_back(hits[i]);
  }
  return unique;
}

std::optional<RayHit> PhysicsWorld::RaycastFirst(
    Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
    const std::function<bool(uint64_t)>& accept) const {
  return NearestOnRay(origin, direction, maxDistance, layerMask, hitTriggers, &accept);
}

std::optional<RayHit> PhysicsWorld::Linecast(Vec3 from, Vec3 to, uint32_t layerMask,
                                             bool hitTriggers) const {
  // The direction carries the full length, but Raycast normalises it, so the length is passed
  // separately. Two equal points give no direction and so no hit.
  return Raycast(from, to - from, Length(to - from), layerMask, hitTriggers);
}

std::vector<uint64_t> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask,
                                                  bool hitTriggers) const {
  std::vector<uint64_t> found;
  if (!(radius > 0.0f)) return found;
  // The sphere and its object are shared by all queries of this world, so although the method is
  // const, two of them must not run at the same time.
  querySphere_->setUnscaledRadius(radius);
  queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  QueryFilter filter(*this, layerMask, hitTriggers);
  std::vector<int> shapes;
  OverlapCollector collector(filter, queryObject_.get(), shapes);
  world_->contactTest(queryObject_.get(), collector);
  // A new number for each query marks the shapes already listed, with no need to clear marks from
  // the last one. Contacts with shapes 3, 3 and 8 give two results.
  ++queryStamp_;
  for (int shape : shapes) {
    const ShapeRecord& record = shapes_[shape];
    if (record.queryStamp == queryStamp_) continue;
    record.queryStamp = queryStamp_;
    found.push_back(record.desc.userData);
  }
  // In the order of their userData, whatever order the broadphase gave.
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<RayHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                               float maxDistance, uint32_t layerMask,
                                               bool hitTriggers) const {
  Vec3 dir = Normalized(direction);
  float length = std::min(maxDistance, kMaxRayLength);
  if (dir == Vec3::zero() || !(length > 0.0f) || !(radius > 0.0f)) return std::nullopt;
  // Changes the same shared sphere as OverlapSphere does.
  querySphere_->setUnscaledRadius(radius);
  QueryFilter filter(*this, layerMask, hitTriggers);
  SweepCollector collector(filter, length);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  world_->convexSweepTest(querySphere_.get(), from, to, collector);
  return collector.Hit();
}

}  // namespace sky::bullet
