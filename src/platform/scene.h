#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/value.h"

// What a scene is made of: objects, their placement and components, and the behaviours that
// hold the game's rules. How a class of component is described to scene files, buttons and
// messages (its fields and methods) is platform/reflect.h, included by the files that describe
// one, add components by class or find objects by class.

namespace sky {

class SceneObject;
class Component;
class World;
class Collider;
class Rigidbody;
struct Collision;
class TypeDesc;
template <class T>
class TypeInfo;

// Declares the registration hooks of a component class; put it first in the class body. The
// class's Describe (platform/reflect.h) names its fields and methods.
#define SKY_COMPONENT(Class)                            \
 public:                                                \
  static constexpr std::string_view kTypeName = #Class; \
  static void Describe(::sky::TypeInfo<Class>& t);      \
                                                        \
 private:

namespace detail {
// The registered type of a component class, given by platform/reflect.h: a file that adds
// components by class or finds objects by class includes it.
template <class T>
struct ClassType;
}  // namespace detail

enum class Space { World, Self };

// Placement of a scene object: local position, rotation and scale under its parent. World values
// are derived on demand and cached until the object or one of its ancestors moves.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetPositionAndRotation(Vec3 p, Quat r);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  // Turns the object so that its forward axis points along the direction.
  void SetForward(Vec3 direction) { SetRotation(Quat::LookRotation(direction)); }

  void Translate(Vec3 offset, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());

  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 InverseTransformDirection(Vec3 d) const;
  const Mat4& localToWorldMatrix() const;

  SceneObject* parent() const { return parent_; }
  // Reparents; with worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  std::span<SceneObject* const> children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int i) const;
  SceneObject& root() const;
  // A child by name, or a descendant by a path of names ("weapon/Missile").
  SceneObject* Find(std::string_view path) const;
  bool IsChildOf(const SceneObject& ancestor) const;

 private:
  friend class World;
  void MarkDirty();
  void UpdateWorld() const;

  SceneObject& owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  mutable bool dirty_ = true;
  // Engine systems that follow this placement (World::Watch), and whether a change since they
  // last looked is in the world's list. A dirty transform's watched descendants are all listed.
  uint16_t watchers_ = 0;
  bool reported_ = false;
  mutable Mat4 world_;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
};

// An entity of the scene: a name, a tag, a layer, an active flag, a placement and components.
class SceneObject final : public Object {
 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeDesc& type);
  std::span<Component* const> components() const { return componentView_; }

  // Calls the method of that name on every behaviour of this object (switched-off ones too),
  // with at most one argument. Returns how many behaviours had such a method.
  int SendMessage(std::string_view method);
  template <class A>
  int SendMessage(std::string_view method, const A& argument);

 private:
  friend class World;
  friend class Transform;
  SceneObject(World& world, std::string name);
  ~SceneObject() override;
  int SendMessageValue(std::string_view method, const struct Value& argument);
  Component* Attach(std::unique_ptr<Component> component, const TypeDesc& type);

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;  // kept across scene loads
  bool placed_ = false;      // in the world's lists (not a staged, half-built object)
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Component*> componentView_;
};

// Shows or hides an object that a field may leave unset; an unset or destroyed one is skipped.
inline void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Part of a scene object. Engine components (bodies, colliders, renderers) and the game's
// behaviours both derive from it.
class Component : public Object {
 public:
  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  const std::string& name() const { return owner_->name(); }
  const std::string& tag() const { return owner_->tag(); }
  bool CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }
  const TypeDesc& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const {
    return owner_->GetComponent<T>();
  }

  // Moments. Awake runs once, the first time the object is active; OnEnable and OnDisable each
  // time the component becomes live or stops being live; OnDestroy once, if Awake ran.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The object or one of its ancestors was reparented or moved by the engine's own hand.
  virtual void OnParentChanged() {}

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  const TypeDesc* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  int slots_[4] = {-1, -1, -1, -1};  // positions in the world's moment lists
  int typeSlot_ = -1;                // position in the world's list of its type
};

// Which moments a behaviour class takes part in; found from the methods the class overrides.
enum Moment : uint32_t {
  kMomentStart = 1u << 0,
  kMomentFixedUpdate = 1u << 1,
  kMomentUpdate = 1u << 2,
  kMomentLateUpdate = 1u << 3,
  kMomentGUI = 1u << 4,
  kMomentContact = 1u << 5,
  kMomentTrigger = 1u << 6,
  kMomentPointer = 1u << 7,
};

// The list of a world that calls one per-frame moment.
enum class MomentList { FixedUpdate, Update, LateUpdate, GUI, kCount };

struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// A script component: the game's rules live in behaviours. A switched-off behaviour loses its
// moments, not its methods: others may still call it.
class Behaviour : public Component {
 public:
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnGUI() {}

  // Timed sequences owned by this behaviour; they stop when its object is switched off or
  // destroyed. A sequence started while the object is inactive does not run.
  RoutineId StartCoroutine(Routine routine);
  // Starts the method of that name (a registered method returning Routine).
  RoutineId StartCoroutine(std::string_view method);
  RoutineId StartCoroutine(std::string_view method, const Value& argument);
  void StopCoroutine(std::string_view method);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed calls of this behaviour's own methods by name, in scaled game time.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;
};

namespace detail {
// The component as a T, or null: dynamic_cast's answer. A dynamic_cast walks the class tree
// comparing names, and rules look components up by class many times a frame, so the answer is
// remembered per class of component met (a class always holds its T, if any, at the same
// distance). The game's rules run on one thread.
template <class T>
T* AsComponent(Component* c) {
  struct Seen {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool isT = false;
  };
  static Seen seen[32];
  const std::type_info& type = typeid(*c);
  Seen& s = seen[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % 32];
  if (s.type != &type) {
    T* t = dynamic_cast<T*>(c);
    s.type = &type;
    s.isT = t != nullptr;
    s.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    return t;
  }
  return s.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
}
}  // namespace detail

template <class T>
T* SceneObject::GetComponent() const {
  for (Component* c : componentView_)
    if (auto* t = detail::AsComponent<T>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (Component* c : componentView_)
    if (auto* t = detail::AsComponent<T>(c)) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneObject* child : transform_.children())
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->transform_.parent())
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

// Look-ups over the current world. They see active objects only.
// By name, or by a path of names from an object of the first name ("UI Root/Camera/Pause").
SceneObject* FindObject(std::string_view nameOrPath);
SceneObject* FindWithTag(std::string_view tag);
// Active objects with the tag; the cost follows the number of objects with that tag.
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
// Every live component of type T on active objects.
template <class T>
std::vector<T*> FindObjectsOfType();
template <class T>
T* FindObjectOfType();

// Layers have names; masks have a bit per layer.
namespace Layers {
constexpr int kCount = 32;
int NameToLayer(std::string_view name);  // -1 when no layer has that name
std::string_view LayerToName(int layer);
void Define(int layer, std::string name);
int Mask(std::initializer_list<std::string_view> names);
}  // namespace Layers

// Creates an empty active object at the root of the current world.
SceneObject* CreateObject(std::string name);

template <class T>
T* SceneObject::AddComponent() {
  return static_cast<T*>(AddComponent(detail::ClassType<T>::Get()));
}

template <class A>
int SceneObject::SendMessage(std::string_view method, const A& argument) {
  return SendMessageValue(method, Value::From(argument));
}

std::vector<Component*> FindComponentsOfType(const TypeDesc& type);

// What calling a method by name gave.
struct MethodCall {
  std::optional<std::string> error;  // set when the argument does not fit
  Routine routine;                   // set when the method is a timed sequence
};

// Behaviours of a higher game subsystem are reached without knowing their class: found by the
// name their type is registered under, then called, read and set by the names of their methods
// and fields.
// The first component of that type (or of one derived from it) on the object, or null.
Component* FindComponent(const SceneObject& object, std::string_view typeName);
// Every live component of that type on active objects; none when no type has that name.
std::vector<Component*> FindComponentsOfType(std::string_view typeName);
// A method by name with no argument, one, or a list of two; the error says why it was not called.
MethodCall CallMethod(Component& target, std::string_view method, const Value& argument = Value());
// A field's value by name; null when the component has no such field.
Value ReadField(const Component& target, std::string_view field);
// Sets a plain field (a number, a flag, a text) by name; the error says why it was not set.
FieldError SetField(Component& target, std::string_view field, const Value& value);

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Component* c : FindComponentsOfType(detail::ClassType<T>::Get()))
    out.push_back(static_cast<T*>(c));
  return out;
}

template <class T>
T* FindObjectOfType() {
  auto all = FindComponentsOfType(detail::ClassType<T>::Get());
  return all.empty() ? nullptr : static_cast<T*>(all.front());
}

}  // namespace sky
