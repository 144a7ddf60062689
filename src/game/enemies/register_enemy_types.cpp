#include "game/enemies/register_enemy_types.h"

#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/shoot_guide_missile.h"

namespace sky {

void RegisterEnemyTypes() {
  TypeOf<ShootGuideMissile>();
  TypeOf<HelicopterBehaviourF>();
}

}  // namespace sky
