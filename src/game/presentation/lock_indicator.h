#pragma once

#include "game/player/weapon_launcher.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace sky {

// How the guided-missile rail's lock is coming on, drawn on the target: a bar under the nearest
// enemy inside the rail's lock cone that fills while the rail waits to lock, and "LOCK" in red
// under the locked target. The rail's own brackets show which enemies it may lock.
class LockIndicator : public Behaviour {
  SKY_COMPONENT(LockIndicator)
 public:
  Ref<WeaponLauncher> launcher;  // the seeking rail
  float barWidth = 48;           // pixels at 720 lines
  float barHeight = 5;
  Color barColor{1, 0.85f, 0.3f, 0.95f};
  Color lockedColor{1, 0.2f, 0.12f, 1};

  // The share of the rail's wait for a new lock that has passed, 0..1.
  static float Progress(const WeaponLauncher& rail, double now);
  // The nearest enemy in the rail's lock cone and range, or none.
  static SceneObject* Candidate(const WeaponLauncher& rail);

  void OnGUI() override;
};

}  // namespace sky
