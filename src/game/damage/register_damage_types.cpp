#include "game/damage/register_damage_types.h"

#include "game/damage/enemy_health_bar.h"

namespace sky {

void RegisterDamageTypes() { TypeOf<enemyHealthBar>(); }

}  // namespace sky
