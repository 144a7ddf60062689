#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

class enemyHealthBar;

// Hit points of an enemy aircraft (jet, helicopter, drone). Every hit costs a fixed 200 hit
// points, whatever its strength, and shows a hit effect; the hit that uses them up leaves a
// wreck (or a splash or crash effect when the unit flew into water or ground), pays the unit's
// kill reward into the mission's running total once, and removes the unit.
class DamageManager : public Behaviour {
  SKY_COMPONENT(DamageManager)
 public:
  static constexpr float kHitCost = 200;
  // Seconds a hit effect, or the splash or crash left by a unit that flew into water or
  // ground, stays before it is removed: their bursts are out by then, and a mission's many
  // kills do not pile them up.
  static constexpr float kEffectLife = 2;

  std::vector<AudioClip> HitSound;  // one picked at random per hit
  Template Effect;                  // the wreck; cleared by a crash into water or ground
  float HP = 750;
  float maxhealth = 750;
  int Reward = 0;
  // Effects by index: 0 a splash (crash into water), 1 a ground crash, 4 the hit effect.
  std::vector<Template> paticle;
  float smoketime = 0.3f;
  bool done = false;  // the kill reward has been paid
  bool deadflag = false;

  // One hit. Only the killer's tag matters, and only for the fatal hit: "water" and "Terrain"
  // mean the unit crashed.
  void ApplyDamage(int damage, SceneObject* killer);
  void Dead();

  void Start() override;

 private:
  enemyHealthBar* Bar() const;
  // The effect of that index at the unit's position, unrotated, removed after kEffectLife.
  void SpawnParticle(size_t index);
};

}  // namespace sky
