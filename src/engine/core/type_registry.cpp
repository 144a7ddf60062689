/*
 * Keeps the table of known types and turns loosely typed values into fields and arguments. Types
 * are looked up by name, and a lazily built prototype of each supplies field defaults. The
 * converters check kind, count and range before they write, and report a failure as text for the
 * caller to show, with an empty optional meaning success. The exceptions are ToInt and the scene
 * object argument, where an empty optional means failure.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>

#include "engine/core/world.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace sky {
namespace {

struct Registry {
  // std::less<> allows lookup by string_view without building a string.
  std::map<std::string, TypeDesc*, std::less<>> byName;
  std::vector<const TypeDesc*> inOrder;
  // One instance per type, made when a default is first asked for and kept from then on.
  std::map<const TypeDesc*, std::unique_ptr<Component>> prototypes;
};

// Built on first use, so it is ready even for calls made while other static objects are being set
// up.
Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

const TypeDesc* TypeRegistry::Find(std::string_view name) {
  auto it = Reg().byName.find(name);
  return it == Reg().byName.end() ? nullptr : it->second;
}

// The first type to take a name keeps it; a later one with the same name enters neither the map
// nor the ordered list.
void TypeRegistry::Add(TypeDesc* type) {
  auto [it, inserted] = Reg().byName.emplace(type->name, type);
  if (inserted) Reg().inOrder.push_back(type);
}

std::vector<const TypeDesc*> TypeRegistry::All() {
  return Reg().inOrder;
}

// Looks only in this type's own list and does not follow base.
const FieldDesc* TypeDesc::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const ClassFieldDesc* TypeDesc::FindClassField(std::string_view n) const {
  for (const auto& f : classFields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodDesc* TypeDesc::FindMethod(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Compares descriptions by address up the base chain, and a type counts as its own kind.
bool TypeDesc::IsA(const TypeDesc& other) const {
  for (const TypeDesc* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Reads the field from an instance that has no owner and is in no world. A type without create,
// which is abstract, gives a null value.
Value TypeDesc::DefaultValue(const FieldDesc& field) const {
  if (!create) return Value();
  auto& proto = Reg().prototypes[this];
  if (!proto) proto = create();
  return field.read(*proto);
}

// Gives null both for a missing key and for a value that is not a map.
const Value* Value::Find(std::string_view key) const {
  if (const Map* m = map())
    for (const auto& [k, val] : *m)
      if (k == key) return &val;
  return nullptr;
}

std::string Value::KindName() const {
  // The cases follow the order of the variant's alternatives, so a change to that order must be
  // made here too.
  switch (v.index()) {
    case 0:
      return "null";
    case 1:
      return "true or false";
    case 2:
      return "a whole number";
    case 3:
      return "a number";
    case 4:
      return "a string";
    case 5:
      return "a list";
    case 6:
      return "an object";
    default:
      return "a reference";
  }
}

namespace detail {

std::optional<int64_t> ToInt(const Value& v) {
  if (auto* i = std::get_if<int64_t>(&v.v)) return *i;
  if (auto* d = std::get_if<double>(&v.v))
    if (*d == std::floor(*d) && std::abs(*d) < 9.0e15) return static_cast<int64_t>(*d);
  return std::nullopt;
}

// Leaves out untouched on failure, as ExpectNumber does too.
std::optional<std::string> ExpectInt(const Value& v, int& out) {
  const std::optional<int64_t> i = ToInt(v);
  if (!i) return "expected a whole number, got " + v.KindName();
  if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
    return "expected a whole number from " + std::to_string(std::numeric_limits<int>::min()) +
           " to " + std::to_string(std::numeric_limits<int>::max()) + ", got " +
           std::to_string(*i);
  out = static_cast<int>(*i);
  return std::nullopt;
}

std::optional<std::string> ExpectNumber(const Value& v, double& out) {
  if (!v.isNumber()) return "expected a number, got " + v.KindName();
  const double d = v.number();
  // The result ends up in a float, whose largest value is about 3.4e38, so 1e39 is refused here
  // rather than overflowing later.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
  {
    char text[32];
    std::snprintf(text, sizeof text, "%g", d);
    return std::string("expected a number within the float range, got ") + text;
  }
  out = d;
  return std::nullopt;
}

// Checks a number or each number in a list, and lets other kinds pass. With limits 0 and 1, [0.5,
// 2] gives "element 1: expected a number from 0 to 1, got 2".
std::optional<std::string> OutOfRange(const Value& v, double min, double max) {
  auto text = [](double d) {
    char s[32];
    std::snprintf(s, sizeof s, "%.10g", d);
    return std::string(s);
  };
  auto refuse = [&](double d) -> std::optional<std::string> {
    // Written as a test for being inside, so NaN, which fails every comparison, is refused.
    if (d >= min && d <= max) return std::nullopt;
    if (max == std::numeric_limits<double>::infinity())
      return "expected a number from " + text(min) + ", got " + text(d);
    return "expected a number from " + text(min) + " to " + text(max) + ", got " + text(d);
  };
  if (v.isNumber()) return refuse(v.number());
  if (const Value::List* l = v.list())
    for (size_t i = 0; i < l->size(); ++i)
      if ((*l)[i].isNumber())
        if (auto e = refuse((*l)[i].number())) return "element " + std::to_string(i) + ": " + *e;
  return std::nullopt;
}

}  // namespace detail

namespace {

// Reads n numbers from a list value.
FieldError Numbers(const Value& v, float* out, size_t minCount, size_t maxCount, const char* what) {
  const Value::List* l = v.list();
  // The count is checked before anything is written, so out needs room for maxCount numbers and no
  // more.
  if (!l || l->size() < minCount || l->size() > maxCount)
    return std::string("expected ") + what + ", got " + v.KindName() +
           (l ? " of " + std::to_string(l->size()) : "");
  for (size_t i = 0; i < l->size(); ++i) {
    if (!(*l)[i].isNumber()) return "element " + std::to_string(i) + " is not a number";
    double d = 0;
    if (auto e = detail::ExpectNumber((*l)[i], d)) return "element " + std::to_string(i) + ": " + *e;
    // A bad later element leaves the earlier ones written, which is why callers read into a local
    // array and set the field only on success.
    out[i] = static_cast<float>(d);
  }
  return std::nullopt;
}

}  // namespace

FieldError FieldTraits<Vec2>::Assign(Vec2& f, const Value& v, LoadContext&) {
  float n[2];
  if (auto e = Numbers(v, n, 2, 2, "[x, y]")) return e;
  f = {n[0], n[1]};
  return std::nullopt;
}

FieldError FieldTraits<Vec3>::Assign(Vec3& f, const Value& v, LoadContext&) {
  float n[3];
  if (auto e = Numbers(v, n, 3, 3, "[x, y, z]")) return e;
  f = {n[0], n[1], n[2]};
  return std::nullopt;
}

// Rotations are written as three Euler angles, not as four quaternion components.
FieldError FieldTraits<Quat>::Assign(Quat& f, const Value& v, LoadContext&) {
  float n[3];
  if (auto e = Numbers(v, n, 3, 3, "three angles [x, y, z]")) return e;
  f = Quat::Euler(n[0], n[1], n[2]);
  return std::nullopt;
}

FieldError FieldTraits<Color>::Assign(Color& f, const Value& v, LoadContext&) {
  if (const std::string* s = v.string()) {
    auto c = Color::FromHex(*s);
    if (!c) return "expected a colour like \"#rrggbb\", got \"" + *s + "\"";
    f = *c;
    return std::nullopt;
  }
  // Numbers leaves slots beyond the list alone, so [1, 0, 0] keeps an alpha of 1.
  float n[4] = {1, 1, 1, 1};
  if (auto e = Numbers(v, n, 3, 4, "a colour [r, g, b] or [r, g, b, a]")) return e;
  f = {n[0], n[1], n[2], n[3]};
  return std::nullopt;
}

FieldError FieldTraits<Rect>::Assign(Rect& f, const Value& v, LoadContext&) {
  float n[4];
  if (auto e = Numbers(v, n, 4, 4, "[x, y, width, height]")) return e;
  f = {n[0], n[1], n[2], n[3]};
  return std::nullopt;
}

// out is set only when the texture is found, so a failed lookup keeps the earlier one.
std::optional<std::string> LoadContext::ResolveTexture(const Value& reference, Texture& out) {
  const std::string* name = reference.string();
  if (!name) return "expected a texture name, got " + reference.KindName();
  auto t = Assets::FindTexture(*name);
  if (!t) return "no texture named \"" + *name + "\"";
  out = *t;
  return std::nullopt;
}

std::optional<std::string> LoadContext::ResolveClip(const Value& reference, AudioClip& out) {
  const std::string* name = reference.string();
  if (!name) return "expected a sound name, got " + reference.KindName();
  auto c = Assets::FindClip(*name);
  if (!c) return "no sound named \"" + *name + "\"";
  out = *c;
  return std::nullopt;
}

// Accepts a handle to an object, a handle to a component, which stands for its object, or a string
// passed to FindObject. A null value or a failed lookup gives an empty optional, not a null
// pointer.
std::optional<SceneObject*> ArgTraits<SceneObject*>::From(const Value& v) {
  if (auto* h = std::get_if<Handle>(&v.v)) {
    Object* o = Object::Resolve(*h);
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return std::nullopt;
  }
  if (const std::string* path = v.string()) {
    if (SceneObject* o = FindObject(*path)) return o;
  }
  return std::nullopt;
}

}  // namespace sky
