#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/object.h"

namespace sky {

class LoadContext;

// A loosely typed value: what scene files, scripts, buttons and named messages carry.
struct Value {
  using List = std::vector<Value>;
  using Map = std::vector<std::pair<std::string, Value>>;
  std::variant<std::monostate, bool, int64_t, double, std::string, List, Map, Handle> v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(int64_t{i}) {}
  Value(int64_t i) : v(i) {}
  Value(float f) : v(double{f}) {}
  Value(double d) : v(d) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(List l) : v(std::move(l)) {}
  Value(Map m) : v(std::move(m)) {}
  Value(Handle h) : v(h) {}

  template <class T>
  static Value From(const T& x);

  bool isNull() const { return std::holds_alternative<std::monostate>(v); }
  bool isNumber() const {
    return std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v);
  }
  double number() const {
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return 0;
  }
  const std::string* string() const { return std::get_if<std::string>(&v); }
  const List* list() const { return std::get_if<List>(&v); }
  const Map* map() const { return std::get_if<Map>(&v); }
  const Value* Find(std::string_view key) const;
  // "a number", "a string", "a list"... for error messages.
  std::string KindName() const;
};

// How a field type is read from and written to a Value. Specialised for every type a field may
// have (platform/reflect.h and asset headers); a value of any other type is made through it.
template <class F, class = void>
struct FieldTraits;

// Why a field could not be set; nothing when it was.
using FieldError = std::optional<std::string>;

template <class T>
Value Value::From(const T& x) {
  if constexpr (std::is_same_v<T, bool>)
    return Value(x);
  else if constexpr (std::is_integral_v<T>)
    return Value(static_cast<int64_t>(x));
  else if constexpr (std::is_floating_point_v<T>)
    return Value(static_cast<double>(x));
  else if constexpr (std::is_convertible_v<T, std::string>)
    return Value(std::string(x));
  else if constexpr (std::is_same_v<T, Value>)
    return x;
  else
    return FieldTraits<T>::Read(x);
}

}  // namespace sky
