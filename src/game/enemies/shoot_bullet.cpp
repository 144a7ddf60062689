/*
 * Fires bursts at the player by three clocks: shootingTime marks the start of a burst,
 * lastRestTime that of a pause and lastShootTime the latest round, while restFlag tells which of
 * the first two counts. Update makes the distance and time tests first and asks for the line of
 * sight only when something is due. While the player is hidden or out of range no clock is
 * touched, so the intervals run on.
 */
#include "game/enemies/shoot_bullet.h"

#include "game/enemies/line_of_sight.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr Vec3 kAimAbove{0, 2, 0};

}  // namespace

void ShootBullet::Describe(TypeInfo<ShootBullet>& t) {
  t.Field("player", &ShootBullet::player)
      .Field("bullet", &ShootBullet::bullet)
      .Field("rndRange", &ShootBullet::rndRange)
      .Field("shootInterval", &ShootBullet::shootInterval)
      .Field("shootDuringTime", &ShootBullet::shootDuringTime)
      .Field("shootRestTime", &ShootBullet::shootRestTime)
      .Field("shootableDistance", &ShootBullet::shootableDistance)
      .Field("lastRestTime", &ShootBullet::lastRestTime)
      .Field("shootingTime", &ShootBullet::shootingTime)
      .Field("lastShootTime", &ShootBullet::lastShootTime)
      .Field("restFlag", &ShootBullet::restFlag)
      .Field("myTransform", &ShootBullet::myTransform);
}

void ShootBullet::Start() {
  myTransform = &gameObject();
  if (!player) player = FindObject("Player");
}

void ShootBullet::Update() {
  const SceneObject* target = player.get();
  if (!target) return;
  const Vec3 from = transform().position();
  const Vec3 at = target->transform().position();
  if (Distance(from, at) > shootableDistance) return;
  const float now = static_cast<float>(Time::time());
  // Out of sight nothing changes; in sight only a burst starting or ending, or a round due, does.
  // Between those moments the gunner need not look.
  const bool burstTurns =
      restFlag ? now - lastRestTime > shootRestTime : now - shootingTime > shootDuringTime;
  const bool roundDue = !restFlag && now - lastShootTime > shootInterval;
  if (!burstTurns && !roundDue) return;
  if (!ClearLineOfSight(from, at, shootableDistance, gameObject())) return;

  // When the player is first met at 50 s with shootingTime still 0, the burst is already overdue:
  // the gun rests until just after 52 s, then fires.
  if (restFlag && now - lastRestTime > shootRestTime) {
    restFlag = false;
    shootingTime = now;
  } else if (now - shootingTime > shootDuringTime && !restFlag) {
    restFlag = true;
    lastRestTime = now;
  }
  if (restFlag) return;

  if (now - lastShootTime > shootInterval) {
    lastShootTime = now;
    if (!bullet) return;
    // The scatter shifts the aimed point by up to rndRange units, so the angle of error shrinks
    // with distance.
    const Vec3 aim = at + kAimAbove - from + Rng().insideUnitSphere() * rndRange;
    Instantiate(bullet, from, Quat::LookRotation(aim));
  }
}

}  // namespace sky
