#pragma once

#include <string>
#include <string_view>

#include "engine/content/json_file.h"
#include "platform/reflect.h"

namespace sky {

// A JSON value as fields, messages and scripts take it: whole numbers stay whole, other numbers
// become doubles, arrays lists and objects maps in file order.
Value ToValue(const Json& json);
// The other way, for printing values; references print as their handle's index.
Json ToJson(const Value& value);
// "a string", "a list"... as Value::KindName() words it.
std::string KindOf(const Json& json);
// One JSON pointer step for a key: "~" and "/" escaped.
std::string PointerStep(std::string_view key);

}  // namespace sky
