/*
 * Exposes the boss's title to scene files by name.
 */
#include "game/damage/boss_unit.h"

#include "platform/reflect.h"

namespace sky {

void BossUnit::Describe(TypeInfo<BossUnit>& t) {
  t.Field("title", &BossUnit::title);
}

}  // namespace sky
