#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace sky {

class enemyHealthBar;

// Health and death of an anti-aircraft gun. Damage comes as the message "SetDamage". Below
// `blameHealth` it catches fire, drops its loose parts and turns burnt but keeps firing; at 0 it
// explodes, stops aiming, firing and taking hits, pays its reward once and is removed 3 seconds
// later.
class AntiAirGunDestroyer : public Behaviour {
  SKY_COMPONENT(AntiAirGunDestroyer)
 public:
  static constexpr float kRemovalDelay = 3;

  float health = 100;
  float blameHealth = 20;
  float maxhealth = 100;
  float recvForce = 1;
  std::vector<Ref<SceneObject>> blamePos;
  bool blameFlag = false;
  Template blameParticle;
  Template destroyParticle;
  int Reward = 0;
  std::vector<Ref<Renderer>> beChangedRenderer;
  std::vector<Texture> destroyedTexture;
  bool done = false;
  std::vector<Ref<SceneObject>> sBullet;  // the muzzles, each with a ShootBullet

  void SetDamage(int damage);
  void SetBlame();
  void DeadTruck();

  void Start() override;

 private:
  enemyHealthBar* Bar() const;
};

}  // namespace sky
