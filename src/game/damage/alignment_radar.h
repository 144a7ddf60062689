#pragma once

#include <string>

#include "platform/reflect.h"

namespace sky {

// Where the radar square is anchored on the screen.
enum class AlignmentRadar {
  None = 0,
  LeftTop = 1,
  RightTop = 2,
  LeftBot = 3,
  RightBot = 4,
  MiddleTop = 5,
  MiddleBot = 6,
};

// Scene files give the anchor by name ("RightTop") or by number (2).
template <>
struct FieldTraits<AlignmentRadar> {
  static std::string Name() { return "radar alignment"; }
  static FieldError Assign(AlignmentRadar& f, const Value& v, LoadContext& ctx);
  static Value Read(const AlignmentRadar& f) { return static_cast<int>(f); }
};

}  // namespace sky
