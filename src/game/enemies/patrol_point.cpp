/*
 * Caches the object's position in Awake, where PatrolRoute reads and later refreshes it.
 */
#include "game/enemies/patrol_point.h"
#include "platform/reflect.h"

namespace sky {

void PatrolPoint::Describe(TypeInfo<PatrolPoint>& t) {
  t.Field("position", &PatrolPoint::position);
}

void PatrolPoint::Awake() {
  position = transform().position();
}

}  // namespace sky
