#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

class BossUnit;

// The boss bar of the HUD: while a boss unit is in the fight, its panel shows the boss's title
// and a fill of the health it has left (from the unit's own health bar); with no boss about the
// panel stays hidden, as it does in every mission.
class BossHealthBar : public Behaviour {
  SKY_COMPONENT(BossHealthBar)
 public:
  Ref<SceneObject> panel;  // shown while a boss lives
  Ref<Image> fill;
  Ref<Text> title;

  void LateUpdate() override;

  // The boss the bar follows: the first active boss unit that still has health, or null.
  static BossUnit* CurrentBoss();
  // Its share of full health left, 0 to 1.
  static float HealthLeft(const BossUnit& boss);
};

}  // namespace sky
