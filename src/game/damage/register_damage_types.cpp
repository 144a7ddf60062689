#include "game/damage/register_damage_types.h"

#include "game/damage/damage_manager.h"
#include "game/damage/enemy_health_bar.h"
#include "game/damage/radar_system.h"
#include "game/damage/wwenemydead.h"
#include "platform/reflect.h"

namespace sky {

void RegisterDamageTypes() {
  TypeOf<enemyHealthBar>();
  TypeOf<wwenemydead>();
  TypeOf<DamageManager>();
  TypeOf<RadarSystem>();
}

}  // namespace sky
