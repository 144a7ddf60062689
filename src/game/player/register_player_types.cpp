#include "game/player/register_player_types.h"

#include "game/player/missile_mover.h"
#include "game/player/mover_bullet.h"
#include "game/player/mover_guide_missile.h"
#include "game/player/mover_missile.h"
#include "game/player/mover_my_missile.h"
#include "game/player/weapon_base.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"

namespace sky {

void RegisterPlayerTypes() {
  TypeOf<WeaponBase>();
  TypeOf<WeaponLauncher>();
  TypeOf<WeaponController>();
  TypeOf<MissileMover>();
  TypeOf<MoverMYMissile>();
  TypeOf<MoverGuideMissile>();
  TypeOf<MoverMissile>();
  TypeOf<MoverBullet>();
}

}  // namespace sky
