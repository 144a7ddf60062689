#include "game/damage/truck_destroyer.h"

#include "game/damage/destroyer_parts.h"
#include "game/damage/enemy_health_bar.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void TruckDestroyer::Describe(TypeInfo<TruckDestroyer>& t) {
  t.Field("health", &TruckDestroyer::health)
      .Field("blameHealth", &TruckDestroyer::blameHealth)
      .Field("maxhealth", &TruckDestroyer::maxhealth)
      .Field("recvForce", &TruckDestroyer::recvForce)
      .Field("blamePos", &TruckDestroyer::blamePos)
      .Field("blameFlag", &TruckDestroyer::blameFlag)
      .Field("blameParticle", &TruckDestroyer::blameParticle)
      .Field("destroyParticle", &TruckDestroyer::destroyParticle)
      .Field("done", &TruckDestroyer::done)
      .Field("beChangedRenderer", &TruckDestroyer::beChangedRenderer)
      .Field("destroyedTexture", &TruckDestroyer::destroyedTexture)
      .Field("Reward", &TruckDestroyer::Reward)
      .Range(0)
      .Field("sBullet", &TruckDestroyer::sBullet)
      .Field("turret", &TruckDestroyer::turret)
      .Method("SetDamage", &TruckDestroyer::SetDamage)
      .Method("SetBlame", &TruckDestroyer::SetBlame)
      .Method("DeadTruck", &TruckDestroyer::DeadTruck);
}

enemyHealthBar* TruckDestroyer::Bar() const {
  return GetComponent<enemyHealthBar>();
}

void TruckDestroyer::Start() {
  destroyer::CheckContent(*this, blameParticle, beChangedRenderer, destroyedTexture);
  if (enemyHealthBar* bar = Bar()) bar->InitHealth(health);
}

void TruckDestroyer::SetDamage(int damage) {
  health -= static_cast<float>(damage);
  enemyHealthBar* bar = Bar();
  // A bar without a full value to measure against keeps its fill.
  if (bar && bar->hat && maxhealth > 0) bar->hat->SetFillAmount(health / maxhealth);
  if (health < blameHealth && !blameFlag) {
    blameFlag = true;
    SetBlame();
  }
  if (health <= 0) DeadTruck();
  if (bar) bar->RecvHealthVal(health);
}

void TruckDestroyer::SetBlame() {
  destroyer::SpawnAtPoints(blameParticle, blamePos);
  destroyer::SwitchOff(&gameObject(), "TruckBehaviours");
  destroyer::Loosen(gameObject());
  destroyer::Burn(beChangedRenderer, destroyedTexture);
}

void TruckDestroyer::DeadTruck() {
  destroyer::SpawnAtPoints(destroyParticle, blamePos);
  destroyer::SwitchOffEach(sBullet, "ShootBullet");
  destroyer::SwitchOffEach(turret, "RotateTurret");
  destroyer::SwitchOff(&gameObject(), "TankBehaviour");
  if (!done) {
    done = true;
    destroyer::PayReward(gameObject(), Reward);
  }
  Destroy(&gameObject(), kRemovalDelay);
}

}  // namespace sky
