/*
 * Carries an aircraft from its first hit to its removal. Start gives the health bar its maximum,
 * ApplyDamage lowers HP and updates the bar, and the hit that brings HP to 0 or below ends in
 * Dead, which leaves the wreck and pays the reward. Dead can also be called by name, without any
 * hit.
 */
#include "game/damage/damage_manager.h"

#include "game/damage/enemy_health_bar.h"
#include "game/state/mission_stats.h"
#include "game/state/wallet.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void DamageManager::Describe(TypeInfo<DamageManager>& t) {
  t.Field("HitSound", &DamageManager::HitSound)
      .Field("Effect", &DamageManager::Effect)
      .Field("HP", &DamageManager::HP)
      .Field("maxhealth", &DamageManager::maxhealth)
      .Field("Reward", &DamageManager::Reward)
      .Range(0)
      .Field("paticle", &DamageManager::paticle)
      .Field("smoketime", &DamageManager::smoketime)
      .Field("done", &DamageManager::done)
      .Field("deadflag", &DamageManager::deadflag)
      .Method("Dead", &DamageManager::Dead);
}

enemyHealthBar* DamageManager::Bar() const {
  return GetComponent<enemyHealthBar>();
}

void DamageManager::SpawnParticle(size_t index) {
  // An index past the list or an empty slot simply shows nothing, so units may define fewer
  // effects.
  if (index >= paticle.size() || !paticle[index]) return;
  if (SceneObject* effect = Instantiate(paticle[index], transform().position(), Quat::identity()))
    Destroy(effect, kEffectLife);
}

void DamageManager::Start() {
  if (enemyHealthBar* bar = Bar()) bar->InitHealth(maxhealth);
}

void DamageManager::ApplyDamage(int /*damage*/, SceneObject* killer) {
  SpawnParticle(4);
  // From 750, hits leave 550, 350, 150 and then -50, so the fourth is fatal.
  HP -= kHitCost;
  if (enemyHealthBar* bar = Bar()) {
    if (bar->hat) bar->hat->SetFillAmount(HP / maxhealth);
    bar->RecvHealthVal(HP);
  }
  if (!HitSound.empty())
    Audio::PlayClipAtPoint(HitSound[Rng().Range(0, static_cast<int>(HitSound.size()))],
                           transform().position());
  if (HP > 0) return;
  if (killer && killer->CompareTag("water")) {
    SpawnParticle(0);
    // Clearing Effect makes Dead skip the wreck, so only the splash is left.
    Effect = Template();
  } else if (killer && killer->CompareTag("Terrain")) {
    SpawnParticle(1);
    Effect = Template();
  }
  Dead();
}

void DamageManager::Dead() {
  if (Effect) {
    Vec3 at = transform().position();
    if (Effect.name() == "f16a_Dead_off") at += Vec3{0, 2, 0};
    SceneObject* wreck = Instantiate(Effect, at, transform().rotation());
    Rigidbody* body = GetComponent<Rigidbody>();
    Rigidbody* wreckBody = wreck ? wreck->GetComponent<Rigidbody>() : nullptr;
    // The wreck takes over the unit's velocity and carries on along its path; this needs a
    // Rigidbody on both.
    if (body && wreckBody) wreckBody->SetVelocity(body->velocity());
  }
  // A second call to Dead finds done set, so neither the reward nor the kill is counted twice.
  if (!done) {
    done = true;
    Wallet::AddReward(Reward);
    MissionStats::AddKill(name(), Reward, transform().position(), Time::time());
  }
  Destroy(&gameObject());
}

}  // namespace sky
