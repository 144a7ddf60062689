#pragma once

#include "platform/scene.h"

namespace sky {

// The player's health and the three ammunition pools, shared class-wide by the gunship, its
// weapons, the mission controllers and the reward grants, with the game's combat constants.
// The pools live for the whole run: only a refill or a paid revive restores them. A
// GlobalGameState placed in a mission scene resets the health on its first frame.
class GlobalGameState : public Behaviour {
  SKY_COMPONENT(GlobalGameState)
 public:
  Ref<SceneObject> cam;  // the mission camera, checked on the first frame only

  static constexpr float kFullHealth = 1000;
  static constexpr int kFullBullets = 1500;
  static constexpr int kFullMissiles = 500;
  static constexpr int kFullGuideMissiles = 100;

  static inline float maxHealth = kFullHealth;
  static inline float myhealth = kFullHealth;
  static inline int c_bulletCount = kFullBullets;
  static inline int c_missileCount = kFullMissiles;
  static inline int c_guideMissileCount = kFullGuideMissiles;

  static constexpr int ZONE_FORWARD = 0;
  static constexpr int ZONE_BACKWARD = 1;
  static constexpr int ZONE_BULLET = 2;
  static constexpr int ZONE_MISSILE = 3;
  static constexpr int ZONE_GUIDEMISSILE = 4;
  static constexpr float S_BOATRANGE = 150.0f;
  static constexpr float S_DESTROYRANGE = 200.0f;
  static constexpr float S_SOLDIERRANGE = 80.0f;
  static constexpr float A_BOATRANGE = 200.0f;
  static constexpr float A_DESTROYRANGE = 250.0f;
  static constexpr float H_BOATHEALTH = 10.0f;
  static constexpr float H_DESTROYHEALTH = 20.0f;
  static constexpr int BULLETPOWER = 15;
  static constexpr int MISSILEPOWER = 20;

  void Start() override;

  // The only writers of the health and the pools; everyone else reads the fields.
  // The gunship is hit.
  static void Damage(float amount);
  // Health back to full (a revive, a medkit).
  static void Heal();
  static bool HealthFull();

  // The pool a gunship launcher draws from, by the launcher's name.
  enum class Pool { Bullets, Missiles, GuideMissiles };
  static int PoolLeft(Pool pool);
  // One unit fired; a pool never goes below 0.
  static void TakeFromPool(Pool pool);
  // The three pools back to full (a weapon refill, a coin or video revive).
  static void RefillPools();
  static bool PoolsFull();

  // The values of a fresh run (part of ClassState::Reset).
  static void ResetClassState();
};

}  // namespace sky
