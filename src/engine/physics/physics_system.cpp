/*
 * Mirrors the scene's bodies and colliders in a simulated world and a query world. Components hold
 * a slot_ into the record vectors, and removing a record moves the last one into its place, so a
 * slot is good only until the next removal. A step syncs the simulated world, advances it, writes
 * poses back and then sends reports; a query syncs only the copies it searches. Both sides drain
 * the same list of changed objects from the scene, so whichever takes an entry must also queue it
 * for the other.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {
namespace {

bool SamePose(const bullet::Pose& a, const bullet::Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

bool SameConstraints(const bullet::Constraints& a, const bullet::Constraints& b) {
  return a.freezePositionX == b.freezePositionX && a.freezePositionY == b.freezePositionY &&
         a.freezePositionZ == b.freezePositionZ && a.freezeRotationX == b.freezeRotationX &&
         a.freezeRotationY == b.freezeRotationY && a.freezeRotationZ == b.freezeRotationZ;
}

// Everything of a shape but its heightfield samples, which change only with a new revision.
bool SameShape(const bullet::ShapeDesc& a, const bullet::ShapeDesc& b) {
  return a.kind == b.kind && a.localPosition == b.localPosition &&
         a.localRotation == b.localRotation && a.halfExtents == b.halfExtents &&
         a.radius == b.radius && a.height == b.height && a.direction == b.direction &&
         a.samplesX == b.samplesX && a.samplesZ == b.samplesZ && a.cellSize == b.cellSize &&
         a.isTrigger == b.isTrigger && a.layer == b.layer && a.userData == b.userData;
}

// Everything a collider's own fields decide: its kind, size and centre.
bool SameOwnShape(const bullet::ShapeDesc& a, const bullet::ShapeDesc& b) {
  // Leaves out isTrigger, layer and userData because it compares bare FillShape output, before
  // ShapeOf has filled those in.
  return a.kind == b.kind && a.localPosition == b.localPosition &&
         a.localRotation == b.localRotation && a.halfExtents == b.halfExtents &&
         a.radius == b.radius && a.height == b.height && a.direction == b.direction &&
         a.samplesX == b.samplesX && a.samplesZ == b.samplesZ && a.cellSize == b.cellSize;
}

template <class T>
T* As(Component* c) {
  // The reflected type check is what makes the static_cast valid; a component of another type
  // gives null.
  return c->type().IsA(TypeOf<T>()) ? static_cast<T*>(c) : nullptr;
}

bullet::Pose PoseOf(const Transform& t) {
  return {t.position(), t.rotation()};
}

// Destroyed or about to be, with its object or any object above it.
bool Dying(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->transform().parent())
    if (o->destroyRequested()) return true;
  return false;
}

bool Dying(const Component& c) {
  return c.destroyRequested() || Dying(c.gameObject());
}

}  // namespace

bool PhysicsSystem::Settings::operator==(const Settings& o) const {
  return mass == o.mass && drag == o.drag && angularDrag == o.angularDrag &&
         useGravity == o.useGravity && isKinematic == o.isKinematic && continuous == o.continuous &&
         SameConstraints(constraints, o.constraints);
}

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() {
  // Components can outlive the system, so their links are cut here. With system_ null, a
  // collider's later OnDisable, Changed and OnParentChanged do nothing instead of calling into a
  // destroyed object.
  for (BodyRecord& r : bodies_) {
    r.body->system_ = nullptr;
    r.body->slot_ = -1;
    r.body->gameObject().world().Unwatch(r.body->gameObject());
  }
  for (ColliderRecord& r : colliders_) {
    r.collider->system_ = nullptr;
    r.collider->slot_ = -1;
    r.collider->gameObject().world().Unwatch(r.collider->gameObject());
  }
}

PhysicsSystem* PhysicsSystem::Find() {
  return Runtime::HasCurrent() ? Runtime::Current().System<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::SceneStarting(int /*buildIndex*/) {
  if (!world_.Restart())
    LogWarning("physics: a body outlived its scene; the next scene shares its world");
  queries_.Restart();
  // Serials start over only when no collider is left. A survivor keeps its number in bySerial_,
  // and handing the same number out again would make one entry stand for two colliders.
  if (colliders_.empty()) nextSerial_ = 1;
}

uint64_t PhysicsSystem::Key(const Object& o) {
  const Handle h = o.handle();
  // The index takes the high half and the generation the low one: index 3 with generation 2 gives
  // 0x300000002. ColliderOf splits the key the same way.
  return static_cast<uint64_t>(h.index) << 32 | h.generation;
}

Collider* PhysicsSystem::ColliderOf(uint64_t key) {
  // Keys are only ever made from colliders, and a handle never resolves to a successor.
  return static_cast<Collider*>(
      Object::Resolve({static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)}));
}

bullet::BodyId PhysicsSystem::BodyOf(const Rigidbody& body) {
  // The body must have joined this system, since slot_ is -1 otherwise. Changed fields are applied
  // at once here, so the next CheckFields finds them equal and has nothing to queue for them.
  BodyRecord& r = bodies_[static_cast<size_t>(body.slot_)];
  const Settings s = SettingsOf(body);
  if (!(s == r.applied)) ApplySettings(r, s);
  return r.id;
}

Rigidbody* PhysicsSystem::AttachedBody(const Collider& collider) const {
  const ColliderRecord& r = colliders_[static_cast<size_t>(collider.slot_)];
  // An assigned collider with a null body is static. One not yet assigned is answered from the
  // hierarchy by the same rule Assign uses, so the result doesn't have to wait for a sync.
  if (r.assigned) return r.body;
  return collider.staticOnly() ? nullptr : NearestBody(collider);
}

// --- Bodies and colliders coming and going -------------------------------------------------

PhysicsSystem::Settings PhysicsSystem::SettingsOf(const Rigidbody& b) {
  Settings s;
  s.mass = b.mass;
  s.drag = b.drag;
  s.angularDrag = b.angularDrag;
  s.useGravity = b.useGravity;
  s.isKinematic = b.isKinematic;
  s.continuous = b.continuous;
  // freezeRotation overrides the single axes: when it is set, the three rotation constraints are
  // true whatever the axis fields say.
  s.constraints = {b.freezePositionX,
                   b.freezePositionY,
                   b.freezePositionZ,
                   b.freezeRotation || b.freezeRotationX,
                   b.freezeRotation || b.freezeRotationY,
                   b.freezeRotation || b.freezeRotationZ};
  return s;
}

bullet::BodyDesc PhysicsSystem::BodyDescOf(const Rigidbody& body, const Settings& s) {
  bullet::BodyDesc d;
  d.position = body.transform().position();
  d.rotation = body.transform().rotation();
  d.mass = s.mass;
  d.kinematic = s.isKinematic;
  d.useGravity = s.useGravity;
  d.drag = s.drag;
  d.angularDrag = s.angularDrag;
  d.freezePositionX = s.constraints.freezePositionX;
  d.freezePositionY = s.constraints.freezePositionY;
  d.freezePositionZ = s.constraints.freezePositionZ;
  d.freezeRotationX = s.constraints.freezeRotationX;
  d.freezeRotationY = s.constraints.freezeRotationY;
  d.freezeRotationZ = s.constraints.freezeRotationZ;
  d.continuous = s.continuous;
  d.userData = Key(body);
  return d;
}

void PhysicsSystem::AddBody(Rigidbody& body) {
  // Adding twice does nothing, which lets Adopt run over components that have already joined.
  if (body.system_) return;
  BodyRecord r;
  r.body = &body;
  r.applied = SettingsOf(body);
  // Made at once, without shapes, so that velocities set right after creation take hold; the
  // colliders join at the next sync.
  r.id = world_.CreateBody(BodyDescOf(body, r.applied));
  // Both poses start at the transform's placement. The first sync then doesn't mistake it for a
  // teleport, and the first write-back skips the body if the step left it there.
  r.written = PoseOf(body.transform());
  r.simulated = r.written;
  body.system_ = this;
  body.slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(std::move(r));
  body.gameObject().world().Watch(body.gameObject());
  // Colliders at or below this object may be static or belong to a body further up. Detaching them
  // makes the next sync search again, now with this body in reach.
  MarkSubtree(body.gameObject());
}

void PhysicsSystem::RemoveBody(Rigidbody& body) {
  if (body.system_ != this) return;
  const size_t slot = static_cast<size_t>(body.slot_);
  BodyRecord& r = bodies_[slot];
  // Done by hand instead of through Detach, which would erase from the very list being walked. The
  // next sync finds these colliders another body or makes them static.
  for (Collider* c : r.colliders) {
    ColliderRecord& cr = colliders_[static_cast<size_t>(c->slot_)];
    cr.assigned = false;
    cr.body = nullptr;
    ++unassigned_;
  }
  world_.DestroyBody(r.id);
  // Fills the gap with the last record: with three bodies and slot 0 removed, the record from slot
  // 2 moves to 0 and its body's slot_ becomes 0. The check avoids moving a record onto itself.
  // After the move, r refers to the moved record, not to the removed body's.
  if (slot + 1 != bodies_.size()) {
    r = std::move(bodies_.back());
    r.body->slot_ = static_cast<int>(slot);
  }
  bodies_.pop_back();
  body.gameObject().world().Unwatch(body.gameObject());
  body.system_ = nullptr;
  body.slot_ = -1;
  // A move asked for but not yet stepped is dropped, so it can't take effect if the body joins
  // again later.
  body.movePosition_.reset();
  body.moveRotation_.reset();
}

void PhysicsSystem::AddCollider(Collider& collider) {
  if (collider.system_) return;
  ColliderRecord r;
  r.collider = &collider;
  collider.system_ = this;
  collider.slot_ = static_cast<int>(colliders_.size());
  r.serial = nextSerial_++;
  // Taken at joining, so that CheckColliderFields reports only changes made after this point.
  r.fields = FieldsOf(collider);
  bySerial_[r.serial] = &collider;
  colliders_.push_back(std::move(r));
  ++unassigned_;
  QueueCopy(colliders_.back());
  collider.gameObject().world().Watch(collider.gameObject());
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  if (collider.system_ != this) return;
  const size_t slot = static_cast<size_t>(collider.slot_);
  // Detach leaves the collider counted in unassigned_ whether or not it was assigned before, so
  // the single decrement after it is right in both cases.
  Detach(colliders_[slot]);
  --unassigned_;
  queries_.DestroyBody(colliders_[slot].copy.id);
  // The serial goes together with the query copy. The queries dereference what Copied returns and
  // rely on no copy outliving its entry here.
  bySerial_.erase(colliders_[slot].serial);
  if (slot + 1 != colliders_.size()) {
    colliders_[slot] = std::move(colliders_.back());
    colliders_[slot].collider->slot_ = static_cast<int>(slot);
  }
  colliders_.pop_back();
  collider.gameObject().world().Unwatch(collider.gameObject());
  collider.system_ = nullptr;
  collider.slot_ = -1;
}

void PhysicsSystem::Reattach(Collider& collider) {
  // Only lets go of the present body; the search for the new one happens in Assign, at the next
  // sync.
  if (collider.system_ == this) Detach(colliders_[static_cast<size_t>(collider.slot_)]);
}

void PhysicsSystem::ForgetCollider(const Collider& collider) {
  const uint64_t key = Key(collider);
  // The predicate does more than select: it also lifts each matching pair in the simulated world
  // before the entry is erased.
  std::erase_if(ignored_, [&](const std::pair<uint64_t, uint64_t>& p) {
    if (p.first != key && p.second != key) return false;
    world_.IgnoreCollision(p.first, p.second, false);
    return true;
  });
}

void PhysicsSystem::Touch(const Component& c) {
  c.gameObject().world().Report(c.gameObject());
}

void PhysicsSystem::Detach(ColliderRecord& r) {
  // Returning early for an unassigned collider keeps unassigned_ from counting it twice.
  if (!r.assigned) return;
  if (r.body) {
    BodyRecord& br = bodies_[static_cast<size_t>(r.body->slot_)];
    std::erase(br.colliders, r.collider);
    br.shapesDirty = true;
    // shapesDirty alone isn't enough, because Sync visits only queued bodies. Reporting the body's
    // object gets it queued, and SyncBody then sends a shape list without this collider.
    Touch(*br.body);
    r.body = nullptr;
  } else {
    world_.DestroyBody(r.staticId);
    r.staticId = {};
  }
  r.assigned = false;
  ++unassigned_;
}

void PhysicsSystem::MarkSubtree(SceneObject& root) {
  // The walk goes on past nested bodies. Their colliders are detached too, and the next sync gives
  // them back to the same nearest body, at the cost of rebuilding its shapes.
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (Component* c : o->components())
      if (auto* collider = As<Collider>(c); collider && collider->system_ == this)
        Detach(colliders_[static_cast<size_t>(collider->slot_)]);
    for (SceneObject* child : o->transform().children()) stack.push_back(child);
  }
}

Rigidbody* PhysicsSystem::NearestBody(const Collider& collider) const {
  // Starts at the collider's own object, so a body beside it wins over one on a parent. Bodies
  // that haven't joined this system are passed over and the search continues upwards.
  for (const SceneObject* o = &collider.gameObject(); o; o = o->transform().parent())
    for (Component* c : o->components())
      if (auto* body = As<Rigidbody>(c); body && body->system_ == this) return body;
  return nullptr;
}

void PhysicsSystem::Assign(ColliderRecord& r) {
  Collider& c = *r.collider;
  Rigidbody* body = c.staticOnly() ? nullptr : NearestBody(c);
  if (body) {
    BodyRecord& br = bodies_[static_cast<size_t>(body->slot_)];
    br.colliders.push_back(&c);
    br.shapesDirty = true;
    // The shape isn't built here: SyncBody does that later in the same sync, and shapesDirty makes
    // it send the list even if the stored shape happens to match.
    QueueBody(br);
    r.body = body;
  } else {
    bullet::BodyDesc d;
    d.isStatic = true;
    d.position = c.transform().position();
    d.rotation = c.transform().rotation();
    // With the collider's own object as the frame, the walk in ShapeOf takes no steps, so the
    // shape holds only the scaled centre and the body's pose carries the placement.
    r.shape = ShapeOf(c, &c.gameObject());
    r.revision = c.revision();
    d.shapes.push_back(FullShape(r));
    r.staticId = world_.CreateBody(d);
    r.written = {d.position, d.rotation};
  }
  r.assigned = true;
  --unassigned_;
}

// --- Keeping the world in step with the scene ----------------------------------------------

bullet::ShapeDesc PhysicsSystem::ShapeOf(const Collider& c, const SceneObject* bodyObject) const {
  bullet::ShapeDesc s;
  c.FillShape(s, c.transform().lossyScale());
  // From the collider's object up to the body's object, by local placements only, so that the
  // result does not wobble with rounding as the body moves.
  Vec3 p = s.localPosition;
  Quat q = s.localRotation;
  // Example: centre (0.5, 0, 0) on a child at (1, 0, 0) with local scale 2, under a body with
  // scale 3. The walk gives 1 + 2 * 0.5 = 2, and the body's scale then makes it (6, 0, 0).
  // bodyObject must be the collider's object or one above it, since nothing else ends the loop.
  for (const SceneObject* o = &c.gameObject(); o != bodyObject; o = o->transform().parent()) {
    const Transform& t = o->transform();
    p = t.localPosition() + t.localRotation() * Scale(t.localScale(), p);
    q = t.localRotation() * q;
  }
  s.localPosition = Scale(bodyObject->transform().lossyScale(), p);
  s.localRotation = q;
  s.isTrigger = c.isTrigger;
  s.layer = c.gameObject().layer();
  s.userData = Key(c);
  return s;
}

bool PhysicsSystem::ShapeChanged(ColliderRecord& r, const SceneObject* bodyObject) {
  bullet::ShapeDesc s = ShapeOf(*r.collider, bodyObject);
  // The revision stands in for the heightfield samples, which SameShape doesn't compare. On a
  // difference the record is updated at once, so a caller that gets true must pass the shape on; a
  // second call would return false.
  if (SameShape(s, r.shape) && r.revision == r.collider->revision()) return false;
  r.shape = std::move(s);
  r.revision = r.collider->revision();
  return true;
}

PhysicsSystem::ColliderRecord::Fields PhysicsSystem::FieldsOf(const Collider& c) {
  ColliderRecord::Fields f;
  f.scale = c.transform().lossyScale();
  c.FillShape(f.own, f.scale);
  f.isTrigger = c.isTrigger;
  f.revision = c.revision();
  return f;
}

bullet::ShapeDesc PhysicsSystem::WithHeights(bullet::ShapeDesc s, const Collider& c) {
  // Samples are added only when a shape is handed to Bullet, so the stored shapes stay without
  // them. The cast is unchecked: only a TerrainCollider may produce the Heightfield kind.
  if (s.kind == bullet::ShapeDesc::Kind::Heightfield)
    s.heights = static_cast<const TerrainCollider&>(c).heights;
  return s;
}

bullet::ShapeDesc PhysicsSystem::FullShape(const ColliderRecord& r) const {
  return WithHeights(r.shape, *r.collider);
}

void PhysicsSystem::ApplySettings(BodyRecord& r, const Settings& s) {
  // A reference into the record, not a copy, so r.applied must be overwritten last. Doing it
  // earlier would make the remaining comparisons equal and drop their changes.
  const Settings& a = r.applied;
  if (s.isKinematic != a.isKinematic) world_.SetKinematic(r.id, s.isKinematic);
  if (s.mass != a.mass) world_.SetMass(r.id, s.mass);
  if (s.drag != a.drag) world_.SetDrag(r.id, s.drag);
  if (s.angularDrag != a.angularDrag) world_.SetAngularDrag(r.id, s.angularDrag);
  if (s.useGravity != a.useGravity) world_.SetUseGravity(r.id, s.useGravity);
  if (!SameConstraints(s.constraints, a.constraints)) world_.SetConstraints(r.id, s.constraints);
  if (s.continuous != a.continuous) world_.SetContinuous(r.id, s.continuous);
  r.applied = s;
}

void PhysicsSystem::SyncBody(BodyRecord& r) {
  Rigidbody& body = *r.body;
  const Settings s = SettingsOf(body);
  if (!(s == r.applied)) ApplySettings(r, s);
  const SceneObject* object = &body.gameObject();
  // Doesn't stop at the first change, because ShapeChanged also refreshes the record that
  // FullShape reads below.
  for (Collider* c : r.colliders)
    if (ShapeChanged(colliders_[static_cast<size_t>(c->slot_)], object)) r.shapesDirty = true;
  if (r.shapesDirty) {
    std::vector<bullet::ShapeDesc> shapes;
    shapes.reserve(r.colliders.size());
    for (Collider* c : r.colliders) shapes.push_back(FullShape(colliders_[c->slot_]));
    world_.SetShapes(r.id, shapes);
    r.shapesDirty = false;
  }
  const bullet::Pose now = PoseOf(body.transform());
  // A requested move wins over a transform written in the same step, and a missing half comes from
  // the transform: MovePosition alone keeps now.rotation. writeBack makes WriteBack copy the
  // result even for a kinematic body, and written is set so that the old placement isn't sent as a
  // teleport next time.
  if (body.movePosition_ || body.moveRotation_) {
    world_.SetPose(r.id, body.movePosition_.value_or(now.position),
                   body.moveRotation_.value_or(now.rotation));
    body.movePosition_.reset();
    body.moveRotation_.reset();
    r.writeBack = true;
    r.written = now;
  } else if (!SamePose(now, r.written)) {
    // Written by game code: a teleport, or the next target of a kinematic body.
    world_.SetPose(r.id, now.position, now.rotation);
    r.written = now;
  }
}

void PhysicsSystem::SyncStatic(ColliderRecord& r) {
  const SceneObject& object = r.collider->gameObject();
  // A change of scale arrives here through the shape, while position and rotation go through the
  // pose below, so moving a static collider doesn't rebuild its shape.
  if (ShapeChanged(r, &object)) world_.SetShapes(r.staticId, {FullShape(r)});
  const bullet::Pose now = PoseOf(object.transform());
  if (!SamePose(now, r.written)) {
    world_.SetPose(r.staticId, now.position, now.rotation);
    r.written = now;
  }
}

void PhysicsSystem::Adopt() {
  // Set before the runtime check, so adoption is tried once and not repeated.
  adopted_ = true;
  if (!Runtime::HasCurrent()) return;
  World& w = Runtime::Current().world();
  for (Component* c : w.FindComponents(TypeOf<Rigidbody>()))
    if (c->isActiveAndEnabled()) AddBody(static_cast<Rigidbody&>(*c));
  for (Component* c : w.FindComponents(TypeOf<Collider>()))
    if (c->isActiveAndEnabled()) AddCollider(static_cast<Collider&>(*c));
}

void PhysicsSystem::QueueBody(BodyRecord& r) {
  if (r.queued) return;
  r.queued = true;
  // Slots are enough here because this queue is filled and drained within one Sync. Lists that
  // last between calls hold handles instead, since a removal in between can move records.
  queuedBodies_.push_back(r.body->slot_);
}

void PhysicsSystem::QueueCollider(ColliderRecord& r) {
  if (!r.assigned) return;  // joins with everything up to date
  // A body's shapes are sent as one list, so a change to one collider means syncing its whole
  // body.
  if (r.body) {
    QueueBody(bodies_[static_cast<size_t>(r.body->slot_)]);
  } else if (!r.queued) {
    r.queued = true;
    queuedStatics_.push_back(r.collider->slot_);
  }
}

void PhysicsSystem::QueueObject(SceneObject& object) {
  for (Component* c : object.components()) {
    if (auto* body = As<Rigidbody>(c); body && body->system_ == this)
      QueueBody(bodies_[static_cast<size_t>(body->slot_)]);
    else if (auto* collider = As<Collider>(c); collider && collider->system_ == this)
      QueueCollider(colliders_[static_cast<size_t>(collider->slot_)]);
  }
}

void PhysicsSystem::CheckFields() {
  // Bodies' fields are found changed by comparison, not by notice. The body is only queued here;
  // SyncBody applies the difference.
  for (BodyRecord& r : bodies_)
    if (!(SettingsOf(*r.body) == r.applied)) QueueBody(r);
}

void PhysicsSystem::CheckColliderFields(bool inStep) {
  colliderFieldsDue_ = false;
  for (ColliderRecord& r : colliders_) {
    const Collider& c = *r.collider;
    ColliderRecord::Fields& f = r.fields;
    bullet::ShapeDesc own;
    // Uses the scale from the last look, so a change of scale alone doesn't count as a changed
    // field; that comes through the scene's list of changes.
    c.FillShape(own, f.scale);
    if (SameOwnShape(own, f.own) && c.isTrigger == f.isTrigger && c.revision() == f.revision)
      continue;
    f = FieldsOf(c);
    QueueCopy(r);
    if (inStep)
      QueueCollider(r);
    else
      changedForStep_.push_back(c.gameObject().handle());
  }
}

void PhysicsSystem::Sync() {
  if (!adopted_) Adopt();
  // Comes before the bodies are synced, so that their collider lists are complete when the shapes
  // are sent. The count spares the scan when there is nothing to assign.
  if (unassigned_ > 0)
    for (ColliderRecord& r : colliders_)
      if (!r.assigned) Assign(r);
  if (fieldsDue_) {
    fieldsDue_ = false;
    CheckFields();
  }
  if (colliderFieldsDue_) CheckColliderFields(true);
  // What the queries took from the scene's list since the last step, then the rest of it.
  for (Handle h : changedForStep_)
    if (auto* o = static_cast<SceneObject*>(Object::Resolve(h))) QueueObject(*o);
  changedForStep_.clear();
  if (Runtime::HasCurrent()) {
    // Taking the list empties it, so the query copies must be queued here too or the next query
    // would miss these changes.
    Runtime::Current().world().TakeChanged([this](SceneObject& o) {
      QueueObject(o);
      QueueCopies(o);
    });
  }
  // In the order of the records, as a sync of everything would go.
  std::sort(queuedBodies_.begin(), queuedBodies_.end());
  for (int slot : queuedBodies_) {
    BodyRecord& r = bodies_[static_cast<size_t>(slot)];
    r.queued = false;
    SyncBody(r);
  }
  queuedBodies_.clear();
  std::sort(queuedStatics_.begin(), queuedStatics_.end());
  for (int slot : queuedStatics_) {
    ColliderRecord& r = colliders_[static_cast<size_t>(slot)];
    r.queued = false;
    SyncStatic(r);
  }
  queuedStatics_.clear();
}

// --- The query world -----------------------------------------------------------------------

Collider* PhysicsSystem::Copied(uint64_t serial) const {
  auto it = bySerial_.find(serial);
  return it == bySerial_.end() ? nullptr : it->second;
}

void PhysicsSystem::QueueCopy(ColliderRecord& r) {
  if (r.copy.queued) return;
  r.copy.queued = true;
  // A handle, because the collider may be removed or destroyed before the next query; SyncQueries
  // skips those.
  queuedCopies_.push_back(r.collider->handle());
}

void PhysicsSystem::QueueCopies(SceneObject& object) {
  for (Component* c : object.components())
    if (auto* collider = As<Collider>(c); collider && collider->system_ == this)
      QueueCopy(colliders_[static_cast<size_t>(collider->slot_)]);
}

void PhysicsSystem::SyncCopy(ColliderRecord& r) {
  const Collider& c = *r.collider;
  ColliderRecord::Copy& copy = r.copy;
  bullet::ShapeDesc shape = ShapeOf(c, &c.gameObject());
  // Replaces the handle key set by ShapeOf, since query hits are looked up through bySerial_. It
  // must happen before the comparison with copy.shape, which holds the serial as well.
  shape.userData = r.serial;
  const bullet::Pose now = PoseOf(c.transform());
  // A collider that hasn't been copied yet has no valid id and gets its static body here; later
  // calls send only what differs.
  if (!queries_.IsValid(copy.id)) {
    bullet::BodyDesc d;
    d.isStatic = true;
    d.position = now.position;
    d.rotation = now.rotation;
    d.userData = shape.userData;
    d.shapes.push_back(WithHeights(shape, c));
    copy.id = queries_.CreateBody(d);
  } else {
    if (!SameShape(shape, copy.shape) || copy.revision != c.revision())
      queries_.SetShapes(copy.id, {WithHeights(shape, c)});
    if (!SamePose(now, copy.pose)) queries_.SetPose(copy.id, now.position, now.rotation);
  }
  copy.shape = std::move(shape);
  copy.revision = c.revision();
  copy.pose = now;
}

void PhysicsSystem::SyncQueries() {
  if (!adopted_) Adopt();
  if (colliderFieldsDue_) CheckColliderFields(false);
  if (Runtime::HasCurrent()) {
    Runtime::Current().world().TakeChanged([this](SceneObject& o) {
      QueueCopies(o);
      // The query has just taken this change off the scene's list, so it is kept for the next
      // Sync, which would otherwise leave the simulated body where it was.
      changedForStep_.push_back(o.handle());
    });
  }
  for (Handle h : queuedCopies_) {
    auto* c = static_cast<Collider*>(Object::Resolve(h));
    if (!c || c->system_ != this) continue;
    ColliderRecord& r = colliders_[static_cast<size_t>(c->slot_)];
    // A collider removed and added again between queries gets a new record and a second entry
    // under the same handle. The first entry clears the flag and the second stops here.
    if (!r.copy.queued) continue;  // listed twice
    r.copy.queued = false;
    SyncCopy(r);
  }
  queuedCopies_.clear();
}

// --- The step ------------------------------------------------------------------------------

void PhysicsSystem::BeginFrame() {
  colliderFieldsDue_ = true;
}

void PhysicsSystem::PhysicsStep(float dt) {
  fieldsDue_ = true;
  // The order matters: Sync hands over teleports and move targets before the step uses them, and
  // WriteBack runs before Report so that handlers see the transforms as the step left them.
  Sync();
  world_.Step(dt);
  WriteBack();
  Report();
}

void PhysicsSystem::WriteBack() {
  for (BodyRecord& r : bodies_) {
    // A kinematic body follows its transform, so there is nothing to copy back unless MovePosition
    // or MoveRotation asked for it.
    if (r.applied.isKinematic && !r.writeBack) continue;
    const bullet::Pose p = world_.GetPose(r.id);
    if (!r.writeBack && SamePose(p, r.simulated)) continue;  // asleep or held still
    r.writeBack = false;
    r.simulated = p;
    Transform& t = r.body->transform();
    // World placement, so that a body on a child object keeps its parent where it is.
    t.SetPositionAndRotation(p.position, p.rotation);
    // Read back from the transform instead of stored from p: going through a parent's placement
    // can round the values, and SyncBody would take the difference for a teleport.
    r.written = PoseOf(t);
  }
}

void PhysicsSystem::Report() {
  // Both lists are taken before the first handler runs, so handlers that change the scene don't
  // affect which events are walked.
  contacts_ = world_.ContactStarts();
  triggers_ = world_.TriggerEvents();
  for (const bullet::ContactEvent& e : contacts_) ReportContact(e);
  for (const bullet::TriggerEvent& e : triggers_) ReportTrigger(e);
}

void PhysicsSystem::ReportSide(
    const Ref<Collider>& self, const Ref<Collider>& other, uint32_t moment,
    const std::function<void(Behaviour&, Collider& self, Collider& other)>& call) {
  Collider* s = self.get();
  if (!s) return;
  Rigidbody* body = s->attachedRigidbody();
  Ref<SceneObject> receivers[2] = {body ? &body->gameObject() : &s->gameObject(), nullptr};
  // The body's object hears first, then the collider's own. When they are the same object the
  // second entry stays null, so it is told once.
  if (body && &body->gameObject() != &s->gameObject()) receivers[1] = &s->gameObject();
  for (const Ref<SceneObject>& receiver : receivers) {
    SceneObject* r = receiver.get();
    if (!r) continue;
    r->world().Dispatch(*r, moment, [&](Behaviour& b) {
      // A destroyed collider's reports go nowhere, and a receiver that is being destroyed
      // hears no more.
      Collider* sc = self.get();
      Collider* oc = other.get();
      if (!sc || !oc || Dying(*sc) || !sc->isActiveAndEnabled() || Dying(b)) return;
      call(b, *sc, *oc);
    });
  }
}

void PhysicsSystem::ReportContact(const bullet::ContactEvent& e) {
  const Ref<Collider> a(ColliderOf(e.shapeA));
  const Ref<Collider> b(ColliderOf(e.shapeB));
  auto report = [&](bool sideA) {
    // The event's normal points from B towards A; its velocity is A's minus B's.
    const Vec3 normal = sideA ? e.normal : -e.normal;
    const Vec3 relative = sideA ? -e.relativeVelocity : e.relativeVelocity;
    ReportSide(sideA ? a : b, sideA ? b : a, kMomentContact,
               [&](Behaviour& receiver, Collider&, Collider& other) {
                 // Built anew for each receiver, so a body or object that an earlier handler
                 // changed is looked up as it is now.
                 Collision c;
                 c.collider = &other;
                 c.rigidbody = other.attachedRigidbody();
                 c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
                 c.point = e.point;
                 c.normal = normal;
                 c.relativeVelocity = relative;
                 c.impulse = normal * e.impulse;
                 receiver.OnCollisionEnter(c);
               });
  };
  report(true);
  report(false);
}

void PhysicsSystem::ReportTrigger(const bullet::TriggerEvent& e) {
  const Ref<Collider> trigger(ColliderOf(e.triggerShape));
  const Ref<Collider> other(ColliderOf(e.otherShape));
  auto call = [enter = e.kind == bullet::TriggerEvent::Enter](Behaviour& receiver, Collider&,
                                                              Collider& with) {
    if (enter)
      receiver.OnTriggerEnter(with);
    else
      receiver.OnTriggerExit(with);
  };
  // Both sides are told, each with the other as the argument, so a handler may sit on the trigger
  // or on what entered it.
  ReportSide(trigger, other, kMomentTrigger, call);
  ReportSide(other, trigger, kMomentTrigger, call);
}

// --- Queries -------------------------------------------------------------------------------

RaycastHit PhysicsSystem::MakeHit(const bullet::RayHit& hit, Collider& collider) const {
  RaycastHit h;
  h.point = hit.point;
  h.normal = hit.normal;
  h.distance = hit.distance;
  h.collider = &collider;
  h.rigidbody = AttachedBody(collider);
  // Names the body's object when there is one, so a hit on a child collider of a body reports the
  // body's object and not the child.
  h.gameObject = h.rigidbody ? &h.rigidbody->gameObject() : &collider.gameObject();
  return h;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, bool includeTriggers) {
  SyncQueries();
  auto hit = queries_.Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
  if (!hit) return std::nullopt;
  // Hits carry the serial that SyncCopy stored, not a handle key, so they go through Copied and
  // not ColliderOf.
  return MakeHit(*hit, *Copied(hit->shape));
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  uint32_t layerMask, bool includeTriggers) {
  SyncQueries();
  std::vector<RaycastHit> out;
  for (const bullet::RayHit& hit :
       queries_.RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers))
    out.push_back(MakeHit(hit, *Copied(hit.shape)));
  return out;
}
std::optional<RaycastHit> PhysicsSystem::RaycastFirst(
    Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool includeTriggers,
    const std::function<bool(const Collider&)>& accept) {
  SyncQueries();
  auto hit = queries_.RaycastFirst(origin, direction, maxDistance, layerMask, includeTriggers,
                                 [&](uint64_t key) {
                                   // The filter gets the collider behind each candidate. accept
                                   // must hold a function, as calling an empty std::function
                                   // throws.
                                   const Collider* c = Copied(key);
                                   return c && accept(*c);
                                 });
  if (!hit) return std::nullopt;
  return MakeHit(*hit, *Copied(hit->shape));
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask) {
  SyncQueries();
  std::vector<Collider*> out;
  for (uint64_t key : queries_.OverlapSphere(centre, radius, layerMask))
    out.push_back(Copied(key));
  return out;
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  const uint64_t ka = Key(a);
  const uint64_t kb = Key(b);
  world_.IgnoreCollision(ka, kb, ignore);
  // Ordered so that both ways round give one entry: keys 9 and 4 are stored as {4, 9}. Erasing
  // first keeps repeated calls from adding duplicates, and the list lets ForgetCollider lift the
  // pair later.
  const std::pair<uint64_t, uint64_t> pair{std::min(ka, kb), std::max(ka, kb)};
  std::erase(ignored_, pair);
  if (ignore) ignored_.push_back(pair);
}

}  // namespace sky
