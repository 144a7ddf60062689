/*
 * Calls TypeOf once for each enemy behaviour and uses no result: the calls are made for their
 * effect, which is that scene and template files can give these types by name. The function keeps
 * no state itself, and must run before content that uses these behaviours is read.
 */
#include "game/enemies/register_enemy_types.h"

#include "game/enemies/ai_controller.h"
#include "game/enemies/anti_air_gun_control.h"
#include "game/enemies/drone_propeller_rotate.h"
#include "game/enemies/flight_on_hit.h"
#include "game/enemies/flight_system.h"
#include "game/enemies/follow_target_patrol.h"
#include "game/enemies/helicopter_behaviour.h"
#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/patrol_move_controller.h"
#include "game/enemies/patrol_point.h"
#include "game/enemies/patrol_route.h"
#include "game/enemies/rotate_turret.h"
#include "game/enemies/set_fly_f16_carrier.h"
#include "game/enemies/set_fly_flag.h"
#include "game/enemies/shoot_bullet.h"
#include "game/enemies/shoot_guide_missile.h"
#include "game/enemies/soldier_behaviour.h"
#include "game/enemies/tank_behaviour.h"
#include "game/enemies/truck_behaviours.h"
#include "platform/reflect.h"

namespace sky {

// A behaviour added to the enemy forces needs its header above and its own line here.
void RegisterEnemyTypes() {
  TypeOf<ShootGuideMissile>();
  TypeOf<HelicopterBehaviourF>();
  TypeOf<DronePropellerRotate>();
  TypeOf<HelicopterBehaviour>();
  TypeOf<FlightSystem>();
  TypeOf<AIController>();
  TypeOf<FlightOnHit>();
  TypeOf<SetFlyF16_Carrier>();
  TypeOf<SetFlyFlag>();
  TypeOf<PatrolPoint>();
  TypeOf<PatrolRoute>();
  TypeOf<PatrolMoveController>();
  TypeOf<FollowTargetPatrol>();
  TypeOf<TankBehaviour>();
  TypeOf<TruckBehaviours>();
  TypeOf<SoldierBehaviour>();
  TypeOf<AntiAirGunControl>();
  TypeOf<RotateTurret>();
  TypeOf<ShootBullet>();
}

}  // namespace sky
