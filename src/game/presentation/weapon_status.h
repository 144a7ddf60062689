#pragma once

#include <vector>

#include "game/player/weapon_launcher.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace sky {

// The state of each weapon's magazine above its fire button: rounds left of the magazine, or
// "RELOAD" with a bar that fills while the launcher reloads.
class WeaponStatus : public Behaviour {
  SKY_COMPONENT(WeaponStatus)
 public:
  std::vector<Ref<WeaponLauncher>> launchers;
  std::vector<Ref<SceneObject>> buttons;  // the fire button of each launcher, in the same order
  Color readyColor{1, 1, 1, 0.95f};
  Color reloadColor{1, 0.55f, 0.2f, 1};

  // "8/8", or "RELOAD" while it reloads.
  static std::string Label(const WeaponLauncher& launcher);
  // The share of the reload done, 0..1; 1 when not reloading.
  static float ReloadDone(const WeaponLauncher& launcher, double now);

  void OnGUI() override;
};

}  // namespace sky
