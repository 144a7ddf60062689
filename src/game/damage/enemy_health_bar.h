#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The health bar that floats with an enemy unit: a background and a fill image, and the unit's
// last reported and full health. The unit's damage behaviour owns the numbers: it sets the fill
// image itself and reports each new health value here. A WorldBar on the same object, when
// there is one, shows the recorded health in the world.
class enemyHealthBar : public Behaviour {
  SKY_COMPONENT(enemyHealthBar)
 public:
  float health = 1000;
  float maxHealth = 1000;
  float adjustment = 5;
  int healthBarLeft = 30;
  int barTop = 1;
  Ref<Image> bg;
  Ref<Image> hat;  // the fill; its fill amount is the visible health

  // Both recorded values set to one number (the unit's full health, on its first frame).
  void InitHealth(float maxVal);
  // The unit's new health after a hit; a negative value is recorded as 0.
  void RecvHealthVal(float hVal);

  void LateUpdate() override;
};

}  // namespace sky
