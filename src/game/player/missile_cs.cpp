/*
 * Fires rocket pairs from one trigger flag. SetTriggerState fires at once on a press, FixedUpdate
 * keeps calling while the flag stays set, and both go through FireBullet, whose interval check
 * sets the pace however often it is called.
 */
#include "game/player/missile_cs.h"

#include "game/player/pod_magazine.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void MissileCS::Describe(TypeInfo<MissileCS>& t) {
  t.Field("missileObj", &MissileCS::missileObj)
      .Field("shotSound", &MissileCS::shotSound)
      .Field("emptySound", &MissileCS::emptySound)
      .Field("reloadSound", &MissileCS::reloadSound)
      .Field("isFireing", &MissileCS::isFireing)
      .Field("shotInterval", &MissileCS::shotInterval)
      .Field("lastShotTime", &MissileCS::lastShotTime)
      .Field("unlimitedAmmo", &MissileCS::unlimitedAmmo)
      .Field("bulletCapacity", &MissileCS::bulletCapacity)
      .Field("bulletCount", &MissileCS::bulletCount)
      .Field("bulletpos", &MissileCS::bulletpos)
      .Method("SetTriggerState", &MissileCS::SetTriggerState)
      .Method("Reload", &MissileCS::Reload)
      .Method("FireBullet", &MissileCS::FireBullet);
}

void MissileCS::Start() {
  isFireing = false;
}

void MissileCS::FixedUpdate() {
  if (isFireing) FireBullet();
}

void MissileCS::SetTriggerState(bool fire) {
  if (fire == isFireing) return;
  isFireing = fire;
  if (fire) FireBullet();
}

void MissileCS::Reload() {
  bulletCount = bulletCapacity;
  pod::Play(*this, reloadSound);
}

void MissileCS::FireBullet() {
  if (!pod::IntervalPassed(lastShotTime, shotInterval)) return;
  // The interval is tested first, so a call that comes too early neither asks for ammunition nor
  // reaches the empty sound. One TakeShot covers the whole pair.
  if (!pod::TakeShot(*this, unlimitedAmmo, bulletCount, emptySound)) return;
  // The muzzles give only the positions; both rockets take the pod's rotation and so start
  // parallel.
  if (missileObj)
    for (size_t i = 0; i < 2 && i < bulletpos.size(); ++i)
      if (const SceneObject* muzzle = bulletpos[i].get())
        Instantiate(missileObj, muzzle->transform().position(), transform().rotation());
  pod::Play(*this, shotSound);
}

}  // namespace sky
