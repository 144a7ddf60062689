/*
 * Takes a soldier from his first hit to his removal. SetDamage lowers health and starts
 * DeadSoldier, which leaves a short-lived body, pays the reward and destroys the object. Two flags
 * guard it: bFlag lets SetDamage start only one death, and done lets the reward be paid once
 * however DeadSoldier is reached.
 */
#include "game/damage/soldier_destroyer.h"

#include <string>

#include "game/damage/destroyer_parts.h"
#include "game/damage/enemy_health_bar.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void SoldierDestroyer::Describe(TypeInfo<SoldierDestroyer>& t) {
  t.Field("health", &SoldierDestroyer::health)
      .Field("recvForce", &SoldierDestroyer::recvForce)
      .Field("deadSoldier", &SoldierDestroyer::deadSoldier)
      .Field("bFlag", &SoldierDestroyer::bFlag)
      .Field("done", &SoldierDestroyer::done)
      .Field("Reward", &SoldierDestroyer::Reward)
      .Range(0)
      .Method("SetDamage", &SoldierDestroyer::SetDamage)
      .Method("DeadSoldier", &SoldierDestroyer::DeadSoldier)
      .ContentCheck(&SoldierDestroyer::ContentFault);
}

std::optional<std::string> SoldierDestroyer::ContentFault() const {
  size_t bodies = 0;
  for (const Template& body : deadSoldier) bodies += body ? 1 : 0;
  if (bodies >= 2) return std::nullopt;
  return std::to_string(bodies) +
         " dead-body templates where two are picked from: a missing one would leave no body";
}

void SoldierDestroyer::Start() {
  if (auto fault = ContentFault())
    LogWarning("SoldierDestroyer on \"" + gameObject().name() + "\": " + *fault);
  if (enemyHealthBar* bar = GetComponent<enemyHealthBar>()) bar->InitHealth(health);
}

void SoldierDestroyer::SetDamage(int damage) {
  health -= static_cast<float>(damage);
  // Exactly 0 is still alive: with health 3, three hits of 1 leave him standing and the fourth
  // kills. Since he stays until the end of the frame, bFlag keeps another hit in that frame from
  // dropping a second body.
  if (health < 0 && !bFlag) {
    DeadSoldier();
    bFlag = true;
  }
  if (enemyHealthBar* bar = GetComponent<enemyHealthBar>()) bar->RecvHealthVal(health);
}

void SoldierDestroyer::DeadSoldier() {
  // The upper bound is exclusive, so the pick is 0 or 1 and later entries are not used.
  const size_t pick = static_cast<size_t>(Rng().Range(0, 2));
  // A missing body costs only the corpse; reward and removal still follow.
  if (pick < deadSoldier.size() && deadSoldier[pick]) {
    const Transform& me = transform();
    if (SceneObject* body = Instantiate(deadSoldier[pick], me.position(), me.rotation()))
      Destroy(body, kBodyLife);
  }
  // DeadSoldier is also registered as a method and can run without SetDamage, so it needs its own
  // guard.
  if (!done) {
    done = true;
    destroyer::PayReward(gameObject(), Reward);
  }
  Destroy(&gameObject());
}

}  // namespace sky
