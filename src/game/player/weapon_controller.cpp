/*
 * Fires one launcher out of a list, chosen by an index that callers may set directly or step
 * through in turn.
 */
#include "game/player/weapon_controller.h"

#include "platform/reflect.h"

namespace sky {

void WeaponController::LaunchWeapon(int index) {
  CurrentWeapon = index;
  LaunchWeapon();
}

void WeaponController::LaunchWeapon() {
  // Covers an empty list as well as a bad index; an empty slot is then skipped.
  if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return;
  if (WeaponLauncher* launcher = WeaponLists[static_cast<size_t>(CurrentWeapon)].get())
    launcher->Shoot();
}

void WeaponController::SwitchWeapon() {
  CurrentWeapon += 1;
  // With three launchers, 2 wraps to 0.
  if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

void WeaponController::Describe(TypeInfo<WeaponController>& t) {
  // LaunchWeapon is overloaded, so the cast picks the version that takes an index.
  t.Field("WeaponLists", &WeaponController::WeaponLists)
      .Field("CurrentWeapon", &WeaponController::CurrentWeapon)
      .Method("LaunchWeapon",
              static_cast<void (WeaponController::*)(int)>(&WeaponController::LaunchWeapon))
      .Method("SwitchWeapon", &WeaponController::SwitchWeapon);
}

}  // namespace sky
