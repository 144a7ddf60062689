/*
 * Keeps an object's local pose as the source of truth and works out its world pose on demand.
 * Setters, including the world-space ones, end in local values and mark the subtree dirty; getters
 * call UpdateWorld, which refreshes the ancestors first and caches the result. The cached world
 * values hold only while dirty_ is false. Reparenting is left to the World, which also keeps the
 * list of roots.
 */
#include "engine/core/world.h"
#include "platform/scene.h"

namespace sky {

void Transform::MarkDirty() {
  // A dirty transform's descendants are dirty already (working any of them out cleans it), and
  // the watched ones among them are listed as changed already.
  if (dirty_) return;
  dirty_ = true;
  if (watchers_ && !reported_) owner_.world().Report(owner_);
  for (SceneObject* c : children_) c->transform_.MarkDirty();
}

// Once this has run, no ancestor is dirty either. That is what lets MarkDirty stop at an object
// that is dirty already.
void Transform::UpdateWorld() const {
  if (!dirty_) return;
  const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    const Transform& p = parent_->transform_;
    p.UpdateWorld();
    world_ = p.world_ * local;
    // Normalized so that rounding errors do not build up down a deep chain.
    worldRotation_ = (p.worldRotation_ * localRotation_).Normalized();
    worldPosition_ = p.world_.MultiplyPoint(localPosition_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat r) {
  localRotation_ = r.Normalized();
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}
Quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
// Multiplies the local scales up the chain and ignores rotation: 2 under a parent of 3 gives 6.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* p = parent_; p; p = p->transform_.parent_)
    s = Scale(s, p->transform_.localScale_);
  return s;
}
const Mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

void Transform::SetPosition(Vec3 p) {
  if (parent_) {
    // The parent's inverse matrix takes the world point into the space that localPosition_ is kept
    // in.
    SetLocalPosition(Inverse(parent_->transform_.localToWorldMatrix()).MultiplyPoint(p));
  } else {
    SetLocalPosition(p);
  }
}
void Transform::SetRotation(Quat r) {
  SetLocalRotation(parent_ ? Inverse(parent_->transform_.rotation()) * r : r);
}
void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
  SetPosition(p);
  SetRotation(r);
}

void Transform::Translate(Vec3 offset, Space space) {
  // A Self offset is turned by the object's rotation but not scaled.
  SetPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}
void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  const Quat q = Quat::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}
void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  const Vec3 dir = worldPoint - position();
  // An object already at the target has no direction to face and keeps its rotation.
  if (SqrLength(dir) > 0) SetRotation(Quat::LookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  return localToWorldMatrix().MultiplyPoint(p);
}
Vec3 Transform::TransformDirection(Vec3 d) const {
  return rotation() * d;
}
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  return Inverse(localToWorldMatrix()).MultiplyPoint(p);
}
Vec3 Transform::InverseTransformDirection(Vec3 d) const {
  return Inverse(rotation()) * d;
}

void Transform::SetParent(SceneObject* parent, bool worldPositionStays) {
  owner_.world().SetParent(owner_, parent, worldPositionStays);
}

SceneObject* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

SceneObject& Transform::root() const {
  SceneObject* o = &owner_;
  while (o->transform_.parent_) o = o->transform_.parent_;
  return *o;
}

// Takes one part per turn: "a/../b" goes to child a, back up, then to child b. An empty path gives
// this object, a part with no match gives null, and the first of several children with one name
// wins.
SceneObject* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    if (part == "..")
      next = at->parent_ ? &at->parent_->transform_ : nullptr;
    else if (part == ".")
      next = at;
    else
      for (SceneObject* c : at->children_)
        if (c->name() == part) {
          next = &c->transform_;
          break;
        }
    if (!next) return nullptr;
    at = next;
  }
  return &at->owner_;
}

// An object counts as its own child here.
bool Transform::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = &owner_; o; o = o->transform_.parent_)
    if (o == &ancestor) return true;
  return false;
}

}  // namespace sky
