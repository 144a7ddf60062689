#include "game/enemies/register_enemy_types.h"

#include "game/enemies/ai_controller.h"
#include "game/enemies/drone_propeller_rotate.h"
#include "game/enemies/flight_on_hit.h"
#include "game/enemies/flight_system.h"
#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/set_fly_f16_carrier.h"
#include "game/enemies/set_fly_flag.h"
#include "game/enemies/shoot_guide_missile.h"
#include "platform/reflect.h"

namespace sky {

void RegisterEnemyTypes() {
  TypeOf<ShootGuideMissile>();
  TypeOf<HelicopterBehaviourF>();
  TypeOf<DronePropellerRotate>();
  TypeOf<FlightSystem>();
  TypeOf<AIController>();
  TypeOf<FlightOnHit>();
  TypeOf<SetFlyF16_Carrier>();
  TypeOf<SetFlyFlag>();
}

}  // namespace sky
