#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace sky {

class enemyHealthBar;

// Health and death of a truck or a tank (and of a building that counts as a target). Damage
// comes as the message "SetDamage". Below `blameHealth` the unit catches fire at its blame
// points, stops driving, drops its loose parts and turns burnt; at 0 it explodes there, its
// turrets and guns fall silent, it pays its reward once and is removed 3 seconds later.
class TruckDestroyer : public Behaviour {
  SKY_COMPONENT(TruckDestroyer)
 public:
  static constexpr float kRemovalDelay = 3;

  float health = 100;
  float blameHealth = 20;
  float maxhealth = 0;  // the scene sets it
  float recvForce = 1;
  std::vector<Ref<SceneObject>> blamePos;
  bool blameFlag = false;
  Template blameParticle;
  Template destroyParticle;
  bool done = false;  // the kill reward has been paid
  std::vector<Ref<Renderer>> beChangedRenderer;
  std::vector<Texture> destroyedTexture;
  int Reward = 0;
  std::vector<Ref<SceneObject>> sBullet;  // gun mounts, each with a ShootBullet
  std::vector<Ref<SceneObject>> turret;   // turrets, each with a RotateTurret

  void SetDamage(int damage);
  void SetBlame();
  void DeadTruck();

  void Start() override;

 private:
  enemyHealthBar* Bar() const;
};

}  // namespace sky
