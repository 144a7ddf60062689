/*
 * Schedules the removal once, LifeTime seconds ahead, so no per-frame countdown is needed.
 */
#include "game/player/dead_time.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void DeadTime::Describe(TypeInfo<DeadTime>& t) {
  t.Field("LifeTime", &DeadTime::LifeTime);
}

void DeadTime::Start() {
  Destroy(&gameObject(), LifeTime);
}

}  // namespace sky
