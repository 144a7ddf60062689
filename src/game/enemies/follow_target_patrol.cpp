/*
 * Copies the player's position onto its object each frame and then adds a small yaw, so children
 * placed around it circle the player.
 */
#include "game/enemies/follow_target_patrol.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void FollowTargetPatrol::Describe(TypeInfo<FollowTargetPatrol>& t) {
  t.Field("player", &FollowTargetPatrol::player)
      .Field("rotateSpeed", &FollowTargetPatrol::rotateSpeed);
}

void FollowTargetPatrol::Start() {
  if (!player) player = FindObject("Player");
}

void FollowTargetPatrol::Update() {
  const SceneObject* target = player.get();
  // Without a player the object neither moves nor turns.
  if (!target) return;
  transform().SetPosition(target->transform().position());
  transform().Rotate({0, rotateSpeed * Time::deltaTime(), 0});
}

}  // namespace sky
