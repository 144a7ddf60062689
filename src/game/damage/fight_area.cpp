/*
 * Looks up the fight area in force by searching the scene on every call, so a switched-off area
 * drops out by itself.
 */
#include "game/damage/fight_area.h"

#include "platform/reflect.h"

namespace sky {

const FightArea* FightArea::Current() {
  for (const FightArea* area : FindObjectsOfType<FightArea>())
    if (area->gameObject().activeInHierarchy()) return area;
  return nullptr;
}

void FightArea::Describe(TypeInfo<FightArea>& t) {
  t.Field("radius", &FightArea::radius);
}

}  // namespace sky
