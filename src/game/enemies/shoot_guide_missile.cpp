#include "game/enemies/shoot_guide_missile.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void ShootGuideMissile::Describe(TypeInfo<ShootGuideMissile>& t) {
  t.Field("shootPos", &ShootGuideMissile::shootPos)
      .Field("missile", &ShootGuideMissile::missile)
      .Field("shootable", &ShootGuideMissile::shootable)
      .Field("shootInterval", &ShootGuideMissile::shootInterval)
      .Field("lastShootTime", &ShootGuideMissile::lastShootTime);
}

void ShootGuideMissile::Update() {
  if (!shootable) return;
  // The interval runs on while permission is off: the first allowed frame after a long pause
  // launches at once.
  const double now = Time::time();
  if (now - lastShootTime <= shootInterval) return;
  if (shootPos && missile)
    Instantiate(missile, shootPos->transform().position(), shootPos->transform().rotation());
  lastShootTime = static_cast<float>(now);
}

}  // namespace sky
