#pragma once

// Each component class describes its public fields (in declaration order) and callable methods
// once. Scene files set fields by these names; buttons, delayed calls, named messages and timed
// sequences started by name find methods by them.
//
//   class PlayerControl : public Behaviour {
//     SKY_COMPONENT(PlayerControl)
//    public:
//     float turnSpeed = 10;
//     void MissileShoot();
//   };
//   void PlayerControl::Describe(TypeInfo<PlayerControl>& t) {
//     t.Field("turnSpeed", &PlayerControl::turnSpeed).Method("MissileShoot",
//     &PlayerControl::MissileShoot);
//   }

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/value.h"

namespace sky {

// What a field needs while it is set from a file, a script or a copy: references are bound
// once every object is known, and templates and assets are found by name.
class LoadContext {
 public:
  using Bind = std::function<std::optional<std::string>(Object*)>;
  virtual ~LoadContext() = default;
  // Arranges for `bind` to receive the object named by `reference` (a path, an id or a handle) when
  // the whole file has been read. `bind` returns an error text when the object does not fit.
  virtual void DeferReference(const Value& reference, Bind bind) = 0;
  virtual std::optional<std::string> ResolveTemplate(const Value& reference, Template& out) = 0;
  // Textures and sounds are found by name among the registered assets.
  virtual std::optional<std::string> ResolveTexture(const Value& reference, Texture& out);
  virtual std::optional<std::string> ResolveClip(const Value& reference, AudioClip& out);
};

// The most elements a list field takes from a file or a script (a terrain's heights are the
// longest lists).
inline constexpr size_t kMaxListElements = size_t{1} << 20;

struct FieldDesc {
  std::string name;
  std::string typeName;
  std::function<FieldError(Component&, const Value&, LoadContext&)> assign;
  std::function<Value(const Component&)> read;
};

// A value the class holds for the whole game rather than each component (the gunship's health,
// the chosen mission): scripted sessions print and set it by "Type.name".
struct ClassFieldDesc {
  std::string name;
  std::string typeName;
  std::function<FieldError(const Value&, LoadContext&)> assign;
  std::function<Value()> read;
};

struct MethodDesc {
  std::string name;
  int arity = 0;
  std::string argType;  // empty when arity is 0
  bool routine = false;
  std::function<MethodCall(Component&, const Value&)> call;
};

class TypeDesc {
 public:
  std::string name;
  const TypeDesc* base = nullptr;
  bool isBehaviour = false;
  uint32_t moments = 0;  // Moment bits
  int startOrder = 0;    // lower first-frame rules run earlier
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldDesc> fields;
  std::vector<ClassFieldDesc> classFields;
  std::vector<MethodDesc> methods;
  // What makes a component's values unusable, read once its file has set them; nothing when
  // they are sound. Content that breaks it is refused with the reason.
  std::function<std::optional<std::string>(const Component&)> contentFault;

  const FieldDesc* FindField(std::string_view n) const;
  const ClassFieldDesc* FindClassField(std::string_view n) const;
  const MethodDesc* FindMethod(std::string_view n) const;
  bool IsA(const TypeDesc& other) const;
  // The field values a freshly constructed component has.
  Value DefaultValue(const FieldDesc& field) const;
};

namespace TypeRegistry {
const TypeDesc* Find(std::string_view name);
void Add(TypeDesc* type);
std::vector<const TypeDesc*> All();
}  // namespace TypeRegistry

template <class T>
const TypeDesc& TypeOf();

template <class Fn>
struct MethodTraits;
template <class R, class C>
struct MethodTraits<R (C::*)()> {
  static constexpr int arity = 0;
};
template <class R, class C, class A>
struct MethodTraits<R (C::*)(A)> {
  static constexpr int arity = 1;
  using Arg = std::decay_t<A>;
};
template <class R, class C, class A, class B>
struct MethodTraits<R (C::*)(A, B)> {
  static constexpr int arity = 2;
  using Arg = std::decay_t<A>;
  using Arg2 = std::decay_t<B>;
};

namespace detail {
template <class T>
uint32_t MomentsOf();
std::optional<int64_t> ToInt(const Value& v);
// A whole number that fits an int: refused, not wrapped, when it does not.
std::optional<std::string> ExpectInt(const Value& v, int& out);
// A finite number that fits a float.
std::optional<std::string> ExpectNumber(const Value& v, double& out);
// Why `v` (a number or a list of numbers) lies outside [min, max], if it does.
std::optional<std::string> OutOfRange(const Value& v, double min, double max);
}  // namespace detail

template <class T>
class TypeInfo {
 public:
  explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

  // Takes over the fields and methods of a registered base class (they come first).
  template <class B>
  TypeInfo& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeDesc& b = TypeOf<B>();
    desc_.base = &b;
    desc_.fields.insert(desc_.fields.begin(), b.fields.begin(), b.fields.end());
    desc_.methods.insert(desc_.methods.begin(), b.methods.begin(), b.methods.end());
    desc_.contentFault = b.contentFault;
    return *this;
  }

  // The class's content contract: `check` says what is wrong with a component's values, or
  // nothing. A scene or template file whose component breaks it is refused when it is read.
  template <class C>
  TypeInfo& ContentCheck(std::optional<std::string> (C::*check)() const) {
    static_assert(std::is_base_of_v<C, T>);
    desc_.contentFault = [check](const Component& c) { return (static_cast<const T&>(c).*check)(); };
    return *this;
  }

  template <class F, class C>
  TypeInfo& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldDesc f;
    f.name = std::move(name);
    f.typeName = FieldTraits<F>::Name();
    f.assign = [member](Component& c, const Value& v, LoadContext& ctx) -> FieldError {
      return FieldTraits<F>::Assign(static_cast<T&>(c).*member, v, ctx);
    };
    f.read = [member](const Component& c) -> Value {
      return FieldTraits<F>::Read(static_cast<const T&>(c).*member);
    };
    last_ = Replace(desc_.fields, std::move(f));
    return *this;
  }

  // Refuses numbers below `min` (or above `max`) for the field just described; lists are checked
  // element by element. Prices, counts and sizes say so here.
  TypeInfo& Range(double min, double max = std::numeric_limits<double>::infinity()) {
    FieldDesc& f = desc_.fields[last_];
    f.assign = [inner = std::move(f.assign), min, max](Component& c, const Value& v,
                                                         LoadContext& ctx) -> FieldError {
      if (auto e = detail::OutOfRange(v, min, max)) return e;
      return inner(c, v, ctx);
    };
    return *this;
  }

  // A class-wide value, set and read as a field of its type is.
  template <class F>
  TypeInfo& ClassField(std::string name, F* variable) {
    ClassFieldDesc f;
    f.name = std::move(name);
    f.typeName = FieldTraits<F>::Name();
    f.assign = [variable](const Value& v, LoadContext& ctx) -> FieldError {
      return FieldTraits<F>::Assign(*variable, v, ctx);
    };
    f.read = [variable]() -> Value { return FieldTraits<F>::Read(*variable); };
    Replace(desc_.classFields, std::move(f));
    return *this;
  }

  template <class R, class C, class... A>
  TypeInfo& Method(std::string name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    // A message carries at most one argument; a method of two is called directly, with the
    // two as a list.
    static_assert(sizeof...(A) <= 2, "a method called by name takes at most two arguments");
    MethodDesc m;
    m.name = std::move(name);
    m.arity = sizeof...(A);
    m.routine = std::is_same_v<R, Routine>;
    if constexpr (sizeof...(A) == 1) m.argType = ArgName<std::decay_t<A>...>();
    if constexpr (sizeof...(A) == 2) m.argType = ArgNames<std::decay_t<A>...>();
    m.call = [fn](Component& c, const Value& arg) -> MethodCall {
      return CallWith<R>(static_cast<T&>(c), fn, arg);
    };
    Replace(desc_.methods, std::move(m));
    return *this;
  }

  // First-frame rules of classes with a lower order run earlier in the same frame.
  TypeInfo& StartOrder(int order) {
    desc_.startOrder = order;
    return *this;
  }

 private:
  template <class D>
  static size_t Replace(std::vector<D>& list, D item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].name == item.name) {
        list[i] = std::move(item);
        return i;
      }
    list.push_back(std::move(item));
    return list.size() - 1;
  }

  template <class A>
  static std::string ArgName();
  template <class A, class B>
  static std::string ArgNames() {
    return ArgName<A>() + ", " + ArgName<B>();
  }

  template <class R, class Fn>
  static MethodCall CallWith(T& self, Fn fn, const Value& arg);

  TypeDesc& desc_;
  size_t last_ = 0;
};

// ---- Implementation details -------------------------------------------------------------

template <>
struct FieldTraits<bool> {
  static std::string Name() { return "bool"; }
  static FieldError Assign(bool& f, const Value& v, LoadContext&) {
    if (auto* b = std::get_if<bool>(&v.v)) {
      f = *b;
      return std::nullopt;
    }
    return "expected true or false, got " + v.KindName();
  }
  static Value Read(const bool& f) { return f; }
};

template <>
struct FieldTraits<int> {
  static std::string Name() { return "int"; }
  static FieldError Assign(int& f, const Value& v, LoadContext&) {
    return detail::ExpectInt(v, f);
  }
  static Value Read(const int& f) { return f; }
};

template <>
struct FieldTraits<float> {
  static std::string Name() { return "float"; }
  static FieldError Assign(float& f, const Value& v, LoadContext&) {
    double d = 0;
    if (auto e = detail::ExpectNumber(v, d)) return e;
    f = static_cast<float>(d);
    return std::nullopt;
  }
  static Value Read(const float& f) { return f; }
};

template <>
struct FieldTraits<std::string> {
  static std::string Name() { return "string"; }
  static FieldError Assign(std::string& f, const Value& v, LoadContext&) {
    if (auto* s = v.string()) {
      f = *s;
      return std::nullopt;
    }
    return "expected a string, got " + v.KindName();
  }
  static Value Read(const std::string& f) { return f; }
};

template <>
struct FieldTraits<Vec2> {
  static std::string Name() { return "vector2"; }
  static FieldError Assign(Vec2& f, const Value& v, LoadContext&);
  static Value Read(const Vec2& f) { return Value::List{f.x, f.y}; }
};

template <>
struct FieldTraits<Vec3> {
  static std::string Name() { return "vector3"; }
  static FieldError Assign(Vec3& f, const Value& v, LoadContext&);
  static Value Read(const Vec3& f) { return Value::List{f.x, f.y, f.z}; }
};

template <>
struct FieldTraits<Quat> {  // written as three angles in degrees
  static std::string Name() { return "rotation"; }
  static FieldError Assign(Quat& f, const Value& v, LoadContext&);
  static Value Read(const Quat& f) {
    Vec3 e = f.eulerAngles();
    return Value::List{e.x, e.y, e.z};
  }
};

template <>
struct FieldTraits<Color> {  // [r, g, b], [r, g, b, a] or "#rrggbb(aa)"
  static std::string Name() { return "colour"; }
  static FieldError Assign(Color& f, const Value& v, LoadContext&);
  static Value Read(const Color& f) { return Value::List{f.r, f.g, f.b, f.a}; }
};

template <>
struct FieldTraits<Rect> {  // [x, y, width, height]
  static std::string Name() { return "rect"; }
  static FieldError Assign(Rect& f, const Value& v, LoadContext&);
  static Value Read(const Rect& f) { return Value::List{f.x, f.y, f.width, f.height}; }
};

template <>
struct FieldTraits<Template> {
  static std::string Name() { return "template"; }
  static FieldError Assign(Template& f, const Value& v, LoadContext& ctx) {
    if (v.isNull()) {
      f = Template();
      return std::nullopt;
    }
    return ctx.ResolveTemplate(v, f);
  }
  static Value Read(const Template& f) { return f ? Value(f.name()) : Value(); }
};

template <>
struct FieldTraits<Texture> {
  static std::string Name() { return "texture"; }
  static FieldError Assign(Texture& f, const Value& v, LoadContext& ctx) {
    if (v.isNull()) {
      f = Texture();
      return std::nullopt;
    }
    return ctx.ResolveTexture(v, f);
  }
  static Value Read(const Texture& f) { return f ? Value(f.name) : Value(); }
};

template <>
struct FieldTraits<AudioClip> {
  static std::string Name() { return "sound"; }
  static FieldError Assign(AudioClip& f, const Value& v, LoadContext& ctx) {
    if (v.isNull()) {
      f = AudioClip();
      return std::nullopt;
    }
    return ctx.ResolveClip(v, f);
  }
  static Value Read(const AudioClip& f) { return f ? Value(f.name) : Value(); }
};

// References to scene objects or components: given as a path or an id, bound after loading.
template <class T>
struct FieldTraits<Ref<T>> {
  static std::string Name() { return std::string("reference to ") + RefTypeName(); }
  static FieldError Assign(Ref<T>& f, const Value& v, LoadContext& ctx) {
    if (v.isNull()) {
      f.reset();
      return std::nullopt;
    }
    Ref<T>* field = &f;
    ctx.DeferReference(v, [field](Object* o) -> FieldError {
      T* t = Cast(o);
      if (!t) return std::string("the object referred to has no ") + RefTypeName();
      *field = Ref<T>(t);
      return std::nullopt;
    });
    return std::nullopt;
  }
  static Value Read(const Ref<T>& f) { return f ? Value(f.handle()) : Value(); }
  static T* Cast(Object* o);
  static std::string RefTypeName();
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static std::string Name() { return "list of " + FieldTraits<E>::Name(); }
  static FieldError Assign(std::vector<E>& f, const Value& v, LoadContext& ctx) {
    const Value::List* l = v.list();
    if (!l) return "expected a list, got " + v.KindName();
    if (l->size() > kMaxListElements)
      return "a list of " + std::to_string(l->size()) + " elements, more than a field takes (" +
             std::to_string(kMaxListElements) + ")";
    // Elements keep their address once the list is sized, so deferred references stay valid.
    f.clear();
    f.resize(l->size());
    for (size_t i = 0; i < l->size(); ++i)
      if (auto e = FieldTraits<E>::Assign(f[i], (*l)[i], ctx))
        return "element " + std::to_string(i) + ": " + *e;
    return std::nullopt;
  }
  static Value Read(const std::vector<E>& f) {
    Value::List l;
    for (const auto& e : f) l.push_back(FieldTraits<E>::Read(e));
    return l;
  }
};

// Method arguments: a button's string or int, a message's damage, a sequence's start value.
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
  static const char* Name() { return "int"; }
  static std::optional<int> From(const Value& v) {
    int i = 0;
    return detail::ExpectInt(v, i) ? std::nullopt : std::optional<int>(i);
  }
};
template <>
struct ArgTraits<float> {
  static const char* Name() { return "float"; }
  static std::optional<float> From(const Value& v) {
    double d = 0;
    return detail::ExpectNumber(v, d) ? std::nullopt : std::optional<float>(static_cast<float>(d));
  }
};
template <>
struct ArgTraits<bool> {
  static const char* Name() { return "bool"; }
  static std::optional<bool> From(const Value& v) {
    auto* b = std::get_if<bool>(&v.v);
    return b ? std::optional<bool>(*b) : std::nullopt;
  }
};
template <>
struct ArgTraits<std::string> {
  static const char* Name() { return "string"; }
  static std::optional<std::string> From(const Value& v) {
    auto* s = v.string();
    return s ? std::optional<std::string>(*s) : std::nullopt;
  }
};
template <>
struct ArgTraits<SceneObject*> {
  static const char* Name() { return "object"; }
  static std::optional<SceneObject*> From(const Value& v);
};

template <class T>
template <class A>
std::string TypeInfo<T>::ArgName() {
  return ArgTraits<A>::Name();
}

template <class T>
template <class R, class Fn>
MethodCall TypeInfo<T>::CallWith(T& self, Fn fn, const Value& arg) {
  MethodCall result;
  auto finish = [&](auto&& invoke) {
    if constexpr (std::is_same_v<R, Routine>)
      result.routine = invoke();
    else
      invoke();
  };
  using Traits = MethodTraits<Fn>;
  if constexpr (Traits::arity == 0) {
    finish([&] { return (self.*fn)(); });
  } else if constexpr (Traits::arity == 2) {
    using A = typename Traits::Arg;
    using B = typename Traits::Arg2;
    const Value::List* pair = arg.list();
    std::optional<A> a;
    std::optional<B> b;
    if (pair && pair->size() == 2) {
      a = ArgTraits<A>::From((*pair)[0]);
      b = ArgTraits<B>::From((*pair)[1]);
    }
    if (!a || !b) {
      result.error = std::string("expected a list of ") + ArgTraits<A>::Name() + " and " +
                     ArgTraits<B>::Name() + ", got " + arg.KindName();
      return result;
    }
    finish([&] { return (self.*fn)(*a, *b); });
  } else {
    using A = typename Traits::Arg;
    auto a = ArgTraits<A>::From(arg);
    if (!a) {
      result.error =
          std::string("expected ") + ArgTraits<A>::Name() + " argument, got " + arg.KindName();
      return result;
    }
    finish([&] { return (self.*fn)(*a); });
  }
  return result;
}

template <class T>
const TypeDesc& TypeOf() {
  static TypeDesc* desc = [] {
    if (const TypeDesc* known = TypeRegistry::Find(T::kTypeName))
      return const_cast<TypeDesc*>(known);
    auto* d = new TypeDesc();  // types live for the whole run
    d->name = std::string(T::kTypeName);
    d->isBehaviour = std::is_base_of_v<Behaviour, T>;
    d->moments = detail::MomentsOf<T>();
    if constexpr (!std::is_abstract_v<T>)
      d->create = [] { return std::unique_ptr<Component>(new T()); };
    TypeInfo<T> info(*d);
    T::Describe(info);
    TypeRegistry::Add(d);
    return d;
  }();
  return *desc;
}

template <class T>
struct detail::ClassType {
  static const TypeDesc& Get() { return TypeOf<T>(); }
};

}  // namespace sky

namespace sky {

namespace detail {
// A class takes part in a moment when it (or a base between it and Behaviour) overrides it.
template <class T>
uint32_t MomentsOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) m |= kMomentStart;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kMomentFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kMomentUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kMomentLateUpdate;
    if (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>) m |= kMomentGUI;
    if (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(const Collision&)>)
      m |= kMomentContact;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>)
      m |= kMomentTrigger;
    if (!std::is_same_v<decltype(&T::OnMouseEnter), void (Behaviour::*)()> ||
        !std::is_same_v<decltype(&T::OnMouseExit), void (Behaviour::*)()>)
      m |= kMomentPointer;
    return m;
  }
}

template <class T, class = void>
struct HasTypeName : std::false_type {};
template <class T>
struct HasTypeName<T, std::void_t<decltype(T::kTypeName)>> : std::true_type {};
}  // namespace detail

template <class T>
T* FieldTraits<Ref<T>>::Cast(Object* o) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
  } else {
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so->GetComponent<T>();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().GetComponent<T>();
    return nullptr;
  }
}

template <class T>
std::string FieldTraits<Ref<T>>::RefTypeName() {
  if constexpr (std::is_same_v<T, SceneObject>)
    return "scene object";
  else if constexpr (detail::HasTypeName<T>::value)
    return std::string(T::kTypeName);
  else
    return "component";
}

}  // namespace sky
