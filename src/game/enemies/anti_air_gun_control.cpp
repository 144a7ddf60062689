/*
 * Turns a gun toward its target in two parts. Update measures the distance, then blends the body
 * toward the level direction and snaps the barrels onto the exact point. Start looks the player up
 * by name when none is set, and without one the gun stays still.
 */
#include "game/enemies/anti_air_gun_control.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void AntiAirGunControl::Describe(TypeInfo<AntiAirGunControl>& t) {
  t.Field("player", &AntiAirGunControl::player)
      .Field("gunBody", &AntiAirGunControl::gunBody)
      .Field("gunTurret", &AntiAirGunControl::gunTurret)
      .Field("shootableDistance", &AntiAirGunControl::shootableDistance)
      .Field("myTransform", &AntiAirGunControl::myTransform);
}

void AntiAirGunControl::Start() {
  myTransform = &gameObject();
  if (!player) player = FindObject("Player");
}

void AntiAirGunControl::Update() {
  const SceneObject* target = player.get();
  if (!target) return;
  const Transform& me = transform();
  const Vec3 aim = target->transform().position();
  // The range is measured in three dimensions, so height counts toward it.
  if (Distance(me.position(), aim) > shootableDistance) return;
  const Vec3 level{aim.x - me.position().x, 0, aim.z - me.position().z};
  // A target directly overhead leaves a zero level vector, which has no heading, so the body then
  // keeps its rotation.
  if (SceneObject* body = gunBody.get(); body && SqrLength(level) > 0)
    body->transform().SetRotation(Slerp(body->transform().rotation(),
                                        Quat::LookRotation(level, me.up()),
                                        kSwivelRate * Time::deltaTime()));
  if (SceneObject* barrels = gunTurret.get()) barrels->transform().LookAt(aim);
}

}  // namespace sky
