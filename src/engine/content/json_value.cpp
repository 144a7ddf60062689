/*
 * Converts recursively between parsed JSON and the engine's Value, and supplies the words and
 * pointer steps that error messages about JSON are put together from.
 */
#include "engine/content/json_value.h"

namespace sky {

Value ToValue(const Json& json) {
  switch (json.type()) {
    case Json::value_t::boolean:
      return json.get<bool>();
    case Json::value_t::number_integer:
      return json.get<int64_t>();
    case Json::value_t::number_unsigned: {
      const uint64_t u = json.get<uint64_t>();
      // Whole numbers up to INT64_MAX stay integers. A larger one such as 9223372036854775809 does
      // not fit and becomes a double, which may round its last digits.
      return u > static_cast<uint64_t>(INT64_MAX) ? Value(static_cast<double>(u))
                                                  : Value(static_cast<int64_t>(u));
    }
    case Json::value_t::number_float:
      return json.get<double>();
    case Json::value_t::string:
      return json.get<std::string>();
    case Json::value_t::array: {
      Value::List list;
      list.reserve(json.size());
      for (const Json& e : json) list.push_back(ToValue(e));
      return list;
    }
    case Json::value_t::object: {
      Value::Map map;
      map.reserve(json.size());
      for (const auto& [k, v] : json.items()) map.emplace_back(k, ToValue(v));
      return map;
    }
    default:
      // JSON null ends here as a default Value.
      return Value();
  }
}

Json ToJson(const Value& value) {
  struct Visit {
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool b) const { return b; }
    Json operator()(int64_t i) const { return i; }
    Json operator()(double d) const { return d; }
    Json operator()(const std::string& s) const { return s; }
    Json operator()(const Value::List& l) const {
      Json a = Json::array();
      for (const Value& e : l) a.push_back(ToJson(e));
      return a;
    }
    Json operator()(const Value::Map& m) const {
      Json o = Json::object();
      // Assigns by key, so if the map held a key twice, the later value would replace the earlier
      // one in its place.
      for (const auto& [k, v] : m) o[k] = ToJson(v);
      return o;
    }
    Json operator()(const Handle& h) const { return h.index; }
  };
  return std::visit(Visit{}, value.v);
}

std::string KindOf(const Json& json) {
  return ToValue(json).KindName();
}

// Escapes character by character, so the "~" of an added "~1" is not escaped again: "a/b~c"
// becomes "/a~1b~0c".
std::string PointerStep(std::string_view key) {
  std::string out = "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace sky
