#pragma once

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// What every projectile's impact shares: its hit and splash effects, whom it belongs to, and
// how much it deals to ships, buildings and ground units.
class DamageBase : public Behaviour {
  SKY_COMPONENT(DamageBase)
 public:
  Template Effect;           // the hit effect, at the projectile's position and rotation
  Template waterEffecet;     // the splash on water, ground and other projectiles
  float LifeTimeEffect = 3;  // seconds a created effect lives
  Ref<SceneObject> Owner;    // the unit that fired it
  int Damage = 1;            // sent on a direct hit or in an explosion
  int Damage1 = 1;           // sent in an explosion to units hit through a part named "Cube"
};

}  // namespace sky
