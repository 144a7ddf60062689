/*
 * Turns a scene value into a radar anchor: a string must match a known name exactly, while a
 * number is cast directly. Any failure returns a message and leaves the field untouched.
 */
#include "game/damage/alignment_radar.h"

#include <array>
#include <string_view>

#include "platform/reflect.h"

namespace sky {
namespace {
// The order must match the enum, since a name's index is cast to its value: "RightTop" is at index
// 2, and RightTop is 2.
constexpr std::array<std::string_view, 7> kNames = {"None",     "LeftTop",   "RightTop", "LeftBot",
                                                    "RightBot", "MiddleTop", "MiddleBot"};
}  // namespace

FieldError FieldTraits<AlignmentRadar>::Assign(AlignmentRadar& f, const Value& v, LoadContext&) {
  if (const std::string* s = v.string()) {
    for (size_t i = 0; i < kNames.size(); ++i)
      if (kNames[i] == *s) {
        f = static_cast<AlignmentRadar>(i);
        return std::nullopt;
      }
    return "unknown radar alignment \"" + *s + "\"";
  }
  if (auto i = detail::ToInt(v)) {
    // Numbers outside the known anchors are kept: the radar leaves its corner unchanged then.
    f = static_cast<AlignmentRadar>(*i);
    return std::nullopt;
  }
  return "expected an alignment name or number, got " + v.KindName();
}

}  // namespace sky
