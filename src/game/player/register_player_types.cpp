/*
 * Asks the reflection layer for the type of each gunship behaviour, one call per class, and
 * discards the results, since the calls are made for their registering effect.
 */
#include "game/player/register_player_types.h"

#include "game/player/autopilot.h"
#include "game/player/bullet_cs.h"
#include "game/player/countdownmissile.h"
#include "game/player/heli_handling.h"
#include "game/player/camera_smooth_follow.h"
#include "game/player/camra_rotate.h"
#include "game/player/damage.h"
#include "game/player/damage_base.h"
#include "game/player/damage_control.h"
#include "game/player/dead_time.h"
#include "game/player/explosion.h"
#include "game/player/explosion_object.h"
#include "game/player/flash_light.h"
#include "game/player/heli_handling.h"
#include "game/player/heli_input_controller.h"
#include "game/player/hitted_gui.h"
#include "game/player/human_pilot.h"
#include "game/player/manage_health.h"
#include "game/player/missile_cs.h"
#include "game/player/missile_mover.h"
#include "game/player/mouse_drag.h"
#include "game/player/mover_bullet.h"
#include "game/player/mover_guide_missile.h"
#include "game/player/mover_missile.h"
#include "game/player/mover_my_missile.h"
#include "game/player/player_control.h"
#include "game/player/pod_trigger.h"
#include "game/player/rotate_around.h"
#include "game/player/weapon_base.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"
#include "platform/reflect.h"

namespace sky {

// A new behaviour in this group needs both its header above and a line here before scene and
// template files can refer to it by name.
void RegisterPlayerTypes() {
  // The shared bases, WeaponBase here and DamageBase further down, stand ahead of the classes that
  // build on them. WeaponLauncher, for one, names WeaponBase as its base in its own description.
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
  // This class name begins with a small letter; the spelling has to match the declaration.
  TypeOf<mouseDrag>();
  TypeOf<RotateAround>();
  TypeOf<DamageBase>();
  TypeOf<Damage>();
  TypeOf<DamageControl>();
  TypeOf<Explosion>();
  TypeOf<ExplosionObject>();
  TypeOf<DeadTime>();
  TypeOf<FlashLight>();
  TypeOf<HittedGUI>();
  TypeOf<ManageHealth>();
  TypeOf<Autopilot>();
  TypeOf<HumanPilot>();
  TypeOf<HeliHandling>();
  TypeOf<BulletCS>();
  TypeOf<MissileCS>();
  // Only the first letter is a capital here, again as the class is declared.
  TypeOf<Countdownmissile>();
  TypeOf<PodTrigger>();
}

}  // namespace sky
