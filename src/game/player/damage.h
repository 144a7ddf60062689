#pragma once

#include "game/player/damage_base.h"
#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

struct Collision;

// The impact of a projectile. On contact it decides by what it touched: a direct hit on a unit,
// an explosion that hurts everything within its radius and throws loose bodies about, a splash
// on water or ground, or only a burst (the player's gunship judges its own damage). It then
// shows its effect and removes the projectile. A projectile carrying it lives at most 5
// seconds, and may burst by itself on a fuse.
class Damage : public DamageBase {
  SKY_COMPONENT(Damage)
 public:
  bool Explosive = false;  // area damage instead of direct hits
  float ExplosionRadius = 20;
  float ExplosionForce = 1000;
  bool HitedActive = true;  // contacts with units trigger the impact rules
  float TimeActive = 0;     // fuse in seconds after the first frame; off when 0 or below
  bool RandomTimeActive = false;
  float timetemp = 0;  // game-clock time of the first frame

  // Hit effect, explosion when explosive, removal.
  void Active();
  // Hit effect and removal, no damage.
  void ActiveE();
  // Splash effect, explosion when explosive, removal.
  void WaterActive();
  // Every unit within the radius takes the full amount, once per part of it in the sphere.
  void ExplosionDamage();
  // A direct hit on the unit the collider belongs to.
  void NormalDamage(const Collision& collision);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  // The gunship's projectiles carry this tag.
  static constexpr const char* kPlayerRoundTag = "Bullet";
  void Burst(const Template& effect, bool explode);
  // Tells the mission's counters that the gunship's round struck an enemy.
  void CountHit(Vec3 where);

  bool counted_ = false;
};

}  // namespace sky
