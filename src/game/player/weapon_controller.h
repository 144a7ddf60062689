#pragma once

#include <vector>

#include "game/player/weapon_launcher.h"
#include "platform/scene.h"

namespace sky {

// A list of launchers with one of them selected; the jets fire through it.
class WeaponController : public Behaviour {
  SKY_COMPONENT(WeaponController)
 public:
  std::vector<Ref<WeaponLauncher>> WeaponLists;
  int CurrentWeapon = 0;

  // Selects the launcher at `index` and fires it; an index outside the list only selects.
  void LaunchWeapon(int index);
  // Fires the selected launcher.
  void LaunchWeapon();
  void SwitchWeapon();
};

}  // namespace sky
