/*
 * Fires pairs of bullets from a pod for as long as its trigger state is set. SetTriggerState
 * changes that state, and FixedUpdate calls FireBullet on each physics step while it holds.
 * FireBullet decides for itself whether a shot is due and whether a round is available, so callers
 * may ask as often as they like.
 */
#include "game/player/bullet_cs.h"

#include "game/player/damage_base.h"
#include "game/player/pod_magazine.h"
#include "game/player/weapon_base.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr float kSpreadScale = 0.2f / 100;  // a spread of 100 deflects each axis by 0.2

}  // namespace

void BulletCS::Describe(TypeInfo<BulletCS>& t) {
  t.Field("bullet", &BulletCS::bullet)
      .Field("shotSound", &BulletCS::shotSound)
      .Field("emptySound", &BulletCS::emptySound)
      .Field("reloadSound", &BulletCS::reloadSound)
      .Field("isFireing", &BulletCS::isFireing)
      .Field("shotInterval", &BulletCS::shotInterval)
      .Field("lastShotTime", &BulletCS::lastShotTime)
      .Field("spread", &BulletCS::spread)
      .Field("forceShoot", &BulletCS::forceShoot)
      .Field("unlimitedAmmo", &BulletCS::unlimitedAmmo)
      .Field("bulletCapacity", &BulletCS::bulletCapacity)
      .Field("bulletCount", &BulletCS::bulletCount)
      .Field("bulletpos", &BulletCS::bulletpos)
      .Method("SetTriggerState", &BulletCS::SetTriggerState)
      .Method("Reload", &BulletCS::Reload)
      .Method("FireBullet", &BulletCS::FireBullet);
}

// The trigger is also a described field, so a value set beforehand is dropped here.
void BulletCS::Start() {
  isFireing = false;
}

void BulletCS::FixedUpdate() {
  if (isFireing) FireBullet();
}

// Repeating the current state does nothing. The shot on a fresh press still obeys the interval, so
// quick tapping can't beat the fire rate.
void BulletCS::SetTriggerState(bool fire) {
  if (fire == isFireing) return;
  isFireing = fire;
  if (fire) FireBullet();
}

void BulletCS::Reload() {
  bulletCount = bulletCapacity;
  pod::Play(*this, reloadSound);
}

void BulletCS::FireBullet() {
  // Tested before the ammunition, so a call that comes too early neither reaches the magazine nor
  // its empty sound.
  if (!pod::IntervalPassed(lastShotTime, shotInterval)) return;
  if (!pod::TakeShot(*this, unlimitedAmmo, bulletCount, emptySound)) return;
  if (bullet) {
    Random& rng = Rng();
    const float dx = rng.Range(-spread, spread);
    const float dy = rng.Range(-spread, spread);
    const float dz = rng.Range(-spread, spread);
    // Drawn once per pair, so both bullets fly parallel. With spread 50, a draw of 50 adds 50 *
    // 0.002 = 0.1 to that axis. The sum isn't normalized, so the push below varies slightly with
    // the spread.
    const Vec3 direction = transform().forward() + Vec3{dx, dy, dz} * kSpreadScale;
    SceneObject& carrier = transform().root();
    const Rigidbody* carrierBody = carrier.GetComponent<Rigidbody>();
    // Uses at most the first two muzzles; a shorter list or an empty entry just yields fewer
    // bullets.
    for (size_t i = 0; i < 2 && i < bulletpos.size(); ++i) {
      const SceneObject* muzzle = bulletpos[i].get();
      if (!muzzle) continue;
      SceneObject* shot =
          Instantiate(bullet, muzzle->transform().position(), muzzle->transform().rotation());
      if (!shot) continue;
      if (auto* damage = shot->GetComponent<DamageBase>()) damage->Owner = &carrier;
      if (auto* weapon = shot->GetComponent<WeaponBase>()) weapon->Owner = &carrier;
      shot->transform().SetForward(direction);
      if (auto* body = shot->GetComponent<Rigidbody>()) {
        // The carrier's velocity comes first, so the push adds to the motion of the moving gunship
        // instead of starting from rest.
        if (carrierBody) body->SetVelocity(carrierBody->velocity());
        body->AddForce(direction * forceShoot);
      }
    }
  }
  pod::Play(*this, shotSound);
}

}  // namespace sky
