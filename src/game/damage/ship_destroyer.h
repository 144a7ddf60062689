#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace sky {

class enemyHealthBar;

// Health and death of a warship or an armed patrol boat, reached through the hull colliders
// ("Destroyer", "PatrolBoat") by the message "SetDamage". Below `blameHealth` it burns and stops
// patrolling; at 0 it bursts into flames, its turrets and guns fall silent, it pays its reward
// once and sinks, rolling, 1.5 units a second until it is gone below -10.
class ShipDestroyer : public Behaviour {
  SKY_COMPONENT(ShipDestroyer)
 public:
  static constexpr float kSinkSpeed = 1.5f;  // units per second
  static constexpr float kRollSpeed = 5;     // degrees per second
  static constexpr float kGoneBelow = -10;
  static constexpr float kExplosionLife = 3;

  float health = 100;
  float blameHealth = 20;
  float maxhealth = 200;
  std::vector<Ref<SceneObject>> blamePos;
  bool blameFlag = false;
  Template blameParticle;
  Template destroyParticle;
  int Reward = 0;
  std::vector<Ref<Renderer>> beChangedRenderer;
  std::vector<Texture> destroyedTexture;
  std::vector<Ref<SceneObject>> sBullet;
  std::vector<Ref<SceneObject>> turret;
  bool done = false;
  bool deadFlag = false;  // sinking
  Ref<SceneObject> myTransform;

  void SetDamage(int damage);
  void SetBlame();
  void DeadShip();

  void Start() override;
  void Update() override;

 private:
  enemyHealthBar* Bar() const;
};

}  // namespace sky
