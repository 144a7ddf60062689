#include "game/damage/ship_destroyer.h"

#include "game/damage/destroyer_parts.h"
#include "game/damage/enemy_health_bar.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void ShipDestroyer::Describe(TypeInfo<ShipDestroyer>& t) {
  t.Field("health", &ShipDestroyer::health)
      .Field("blameHealth", &ShipDestroyer::blameHealth)
      .Field("maxhealth", &ShipDestroyer::maxhealth)
      .Field("blamePos", &ShipDestroyer::blamePos)
      .Field("blameFlag", &ShipDestroyer::blameFlag)
      .Field("blameParticle", &ShipDestroyer::blameParticle)
      .Field("destroyParticle", &ShipDestroyer::destroyParticle)
      .Field("Reward", &ShipDestroyer::Reward)
      .Range(0)
      .Field("beChangedRenderer", &ShipDestroyer::beChangedRenderer)
      .Field("destroyedTexture", &ShipDestroyer::destroyedTexture)
      .Field("sBullet", &ShipDestroyer::sBullet)
      .Field("turret", &ShipDestroyer::turret)
      .Field("done", &ShipDestroyer::done)
      .Field("deadFlag", &ShipDestroyer::deadFlag)
      .Field("myTransform", &ShipDestroyer::myTransform)
      .Method("SetDamage", &ShipDestroyer::SetDamage)
      .Method("SetBlame", &ShipDestroyer::SetBlame)
      .Method("DeadShip", &ShipDestroyer::DeadShip);
}

enemyHealthBar* ShipDestroyer::Bar() const {
  return GetComponent<enemyHealthBar>();
}

void ShipDestroyer::Start() {
  destroyer::CheckContent(*this, blameParticle, beChangedRenderer, destroyedTexture);
  if (enemyHealthBar* bar = Bar()) bar->InitHealth(health);
  myTransform = &gameObject();
}

void ShipDestroyer::SetDamage(int damage) {
  health -= static_cast<float>(damage);
  enemyHealthBar* bar = Bar();
  if (bar && bar->hat && maxhealth > 0) bar->hat->SetFillAmount(health / maxhealth);
  if (health < blameHealth && !blameFlag) {
    blameFlag = true;
    SetBlame();
  }
  if (health <= 0) DeadShip();
  if (bar) bar->RecvHealthVal(health);
}

void ShipDestroyer::SetBlame() {
  destroyer::SpawnAtPoints(blameParticle, blamePos);
  destroyer::SwitchOff(&gameObject(), "PatrolMoveController");
  destroyer::Burn(beChangedRenderer, destroyedTexture);
}

void ShipDestroyer::DeadShip() {
  destroyer::SpawnAtPoints(destroyParticle, blamePos, &gameObject(), kExplosionLife);
  destroyer::SwitchOffEach(sBullet, "ShootBullet");
  destroyer::SwitchOffEach(turret, "RotateTurret");
  destroyer::SwitchOff(&gameObject(), "PatrolMoveController");
  if (!done) {
    done = true;
    destroyer::PayReward(gameObject(), Reward);
  }
  deadFlag = true;
}

void ShipDestroyer::Update() {
  if (!deadFlag) return;
  Transform& me = transform();
  const float dt = Time::deltaTime();
  Vec3 at = me.position();
  at.y -= kSinkSpeed * dt;
  me.SetPosition(at);
  // The axis is given in the ship's own frame with the components of its world forward.
  me.SetLocalRotation(me.localRotation() * Quat::AngleAxis(kRollSpeed * dt, me.forward()));
  if (me.position().y < kGoneBelow) Destroy(&gameObject());
}

}  // namespace sky
