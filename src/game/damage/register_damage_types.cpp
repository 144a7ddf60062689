/*
 * Runs through the damage behaviours and names each one to the type system by a TypeOf call. A
 * behaviour added to this group needs its include and its own call here if scene and template
 * files are to name it.
 */
#include "game/damage/register_damage_types.h"

#include "game/damage/anti_air_gun_destroyer.h"
#include "game/damage/boss_health_bar.h"
#include "game/damage/boss_unit.h"
#include "game/damage/damage_manager.h"
#include "game/damage/enemy_health_bar.h"
#include "game/damage/fight_area.h"
#include "game/damage/radar_system.h"
#include "game/damage/ship_destroyer.h"
#include "game/damage/soldier_destroyer.h"
#include "game/damage/truck_destroyer.h"
#include "game/damage/unit_destroyer.h"
#include "game/damage/wwenemydead.h"
#include "platform/reflect.h"

namespace sky {

void RegisterDamageTypes() {
  TypeOf<enemyHealthBar>();
  TypeOf<wwenemydead>();
  TypeOf<DamageManager>();
  TypeOf<RadarSystem>();
  // The shared base is named ahead of the truck and ship types that declare it in their Describe.
  TypeOf<UnitDestroyer>();
  TypeOf<TruckDestroyer>();
  TypeOf<AntiAirGunDestroyer>();
  TypeOf<ShipDestroyer>();
  TypeOf<SoldierDestroyer>();
  TypeOf<BossUnit>();
  TypeOf<BossHealthBar>();
  TypeOf<FightArea>();
}

}  // namespace sky
