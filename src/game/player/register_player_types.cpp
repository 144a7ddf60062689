#include "game/player/register_player_types.h"

#include "game/player/camera_smooth_follow.h"
#include "game/player/camra_rotate.h"
#include "game/player/heli_input_controller.h"
#include "game/player/missile_mover.h"
#include "game/player/mouse_drag.h"
#include "game/player/mover_bullet.h"
#include "game/player/mover_guide_missile.h"
#include "game/player/mover_missile.h"
#include "game/player/mover_my_missile.h"
#include "game/player/player_control.h"
#include "game/player/rotate_around.h"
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
  TypeOf<PlayerControl>();
  TypeOf<HeliInputController>();
  TypeOf<CameraSmoothFollow>();
  TypeOf<CamraRotate>();
  TypeOf<mouseDrag>();
  TypeOf<RotateAround>();
}

}  // namespace sky
