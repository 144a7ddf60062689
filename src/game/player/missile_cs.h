#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/scene.h"

namespace sky {

// A twin rocket pod with its own 40-shot magazine: while its trigger is held it releases two
// rockets side by side every `shotInterval` seconds, which their movers fly; empty, it clicks
// until it is reloaded.
class MissileCS : public Behaviour {
  SKY_COMPONENT(MissileCS)
 public:
  Template missileObj;
  AudioClip shotSound;
  AudioClip emptySound;
  AudioClip reloadSound;
  bool isFireing = false;
  float shotInterval = 0.175f;
  float lastShotTime = 0;
  bool unlimitedAmmo = false;
  int bulletCapacity = 40;
  int bulletCount = 40;
  std::vector<Ref<SceneObject>> bulletpos;

  void SetTriggerState(bool fire);
  void Reload();
  void FireBullet();

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace sky
