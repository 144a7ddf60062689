#include "game/player/manage_health.h"

#include <string_view>

#include "game/state/global_game_state.h"
#include "game/state/mission_stats.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr float kSinkSpeed = 1.5f;  // units per second
constexpr float kRollSpeed = 5;     // degrees per second
constexpr float kGoneBelow = -10;

// The ship's mover, turret and guns belong to the enemy forces; they are found by their type
// names, so a ship without some of them needs nothing of them. The turret and guns are found on
// the ship or below it, skipping switched-off objects.
Component* FindInChildren(const SceneObject& o, std::string_view typeName) {
  if (!o.activeInHierarchy()) return nullptr;
  if (Component* c = FindComponent(o, typeName)) return c;
  for (const SceneObject* child : o.transform().children())
    if (Component* c = FindInChildren(*child, typeName)) return c;
  return nullptr;
}

}  // namespace

void ManageHealth::Describe(TypeInfo<ManageHealth>& t) {
  t.Field("health", &ManageHealth::health)
      .Field("enemykind", &ManageHealth::enemykind)
      .Field("explosionEffect", &ManageHealth::explosionEffect)
      .Field("explosionPos", &ManageHealth::explosionPos)
      .Field("deadFlag", &ManageHealth::deadFlag)
      .Method("Dead", &ManageHealth::Dead);
}

void ManageHealth::Start() {
  if (enemykind == kDestroyer) health = GlobalGameState::H_DESTROYHEALTH;
  if (enemykind == kBoat) health = GlobalGameState::H_BOATHEALTH;
}

void ManageHealth::OnCollisionEnter(const Collision& collision) {
  const SceneObject* other = collision.gameObject;
  if (!other || !other->CompareTag("Bullet")) return;
  if (other->name() == "bullet_minirocket(Clone)")
    health -= GlobalGameState::MISSILEPOWER;
  else if (other->name() == "bullet_normal(Clone)")
    health -= GlobalGameState::BULLETPOWER;
  // A ship already sinking that is hit again bursts again.
  if (health <= 0) Dead();
}

void ManageHealth::Dead() {
  for (const Ref<SceneObject>& point : explosionPos) {
    if (!point || !explosionEffect) continue;
    if (SceneObject* fire =
            Instantiate(explosionEffect, point->transform().position(), Quat::identity())) {
      fire->transform().SetParent(&gameObject());
      Destroy(fire, 3);
    }
  }
  // A sinking ship hit again bursts again, but it is one kill.
  if (!deadFlag) MissionStats::AddKill(name(), 0, transform().position(), Time::time());
  deadFlag = true;
  if (Component* mover = FindComponent(gameObject(), "PatrolMoveController")) Destroy(mover);
  if (Component* turret = FindInChildren(gameObject(), "RotateTurret")) Destroy(turret);
  if (Component* gun = FindInChildren(gameObject(), "ShootBullet")) Destroy(gun);
}

void ManageHealth::Update() {
  if (!deadFlag) return;
  const float dt = Time::deltaTime();
  Transform& t = transform();
  t.Translate(Vec3{0, -kSinkSpeed * dt, 0}, Space::World);
  t.Rotate(Vec3{0, 0, kRollSpeed * dt}, Space::Self);
  if (t.position().y < kGoneBelow) Destroy(&gameObject());
}

}  // namespace sky
