#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/scene.h"

namespace sky {

// A twin-barrelled machine-gun pod with its own 40-round magazine: while its trigger is held it
// fires a pair of bullets with a little spread and a push every `shotInterval` seconds, and
// clicks when empty until it is reloaded. It takes nothing from the shared ammunition pools.
class BulletCS : public Behaviour {
  SKY_COMPONENT(BulletCS)
 public:
  Template bullet;
  AudioClip shotSound;
  AudioClip emptySound;
  AudioClip reloadSound;
  bool isFireing = false;  // trigger held
  float shotInterval = 0.175f;
  float lastShotTime = 0;
  float spread = 0;  // 100 deflects each axis of the direction by up to 0.2
  float forceShoot = 0;
  bool unlimitedAmmo = false;
  int bulletCapacity = 40;
  int bulletCount = 40;
  std::vector<Ref<SceneObject>> bulletpos;  // the two muzzles

  // Holds or lets go of the trigger; a fresh press fires at once.
  void SetTriggerState(bool fire);
  void Reload();
  void FireBullet();

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace sky
