/*
 * Turns the turret a share of the way toward the player each frame, once Start has looked him up
 * and settled the range; out of range or without a player it is left as it stands.
 */
#include "game/enemies/rotate_turret.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void RotateTurret::Describe(TypeInfo<RotateTurret>& t) {
  t.Field("player", &RotateTurret::player)
      .Field("kind", &RotateTurret::kind)
      .Field("shootableDistance", &RotateTurret::shootableDistance);
}

void RotateTurret::Start() {
  if (!player) player = FindObject("Player");
  if (kind == 0 || kind == 1) shootableDistance = kFixedRange;
}

void RotateTurret::Update() {
  const SceneObject* target = player.get();
  if (!target) return;
  Transform& me = transform();
  const Vec3 aim = target->transform().position();
  if (Distance(me.position(), aim) > shootableDistance) return;
  // Height counts for the range above but not for the turn; directly over or under the player no
  // heading is left.
  const Vec3 level{aim.x - me.position().x, 0, aim.z - me.position().z};
  if (SqrLength(level) <= 0) return;
  me.SetRotation(
      Slerp(me.rotation(), Quat::LookRotation(level, me.up()), kSwivelRate * Time::deltaTime()));
}

}  // namespace sky
