#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

enum class SoliderState { IDLE = 0, MOVE = 1, SHOOT = 2 };

// An enemy soldier: aims at the player for a random while and fires one bullet, walks off in a
// random direction, stands, and aims again. He acts only while the player is within range and
// in sight; otherwise he freezes, his timers with him.
class SoldierBehaviour : public Behaviour {
  SKY_COMPONENT(SoldierBehaviour)
 public:
  static constexpr float kTurnRate = 8;  // share of the remaining turn per second while aiming

  Ref<SceneObject> player;
  Template bullet;
  Ref<SceneObject> shootPos;  // the muzzle; the probes start there
  float idleTime = 5;
  float moveTime = 2;
  float shootTimeRange = 5;
  float rndRange = 5;
  float shootTime = 0;
  float moveSpeed = 3;
  float timeCounter = 0;
  bool timeFlag = false;  // the state has done its entry step
  bool moveable = true;
  float shootableDistance = 0;
  SoliderState sState = SoliderState::SHOOT;
  Ref<SceneObject> myTransform;

  // Fires one bullet at the player, scattered by up to `rndRange` units.
  void Shoot();

  void Start() override;
  void Update() override;

 private:
  Vec3 Muzzle() const;
  // Anything but the soldier himself on the probe.
  bool PathBlocked(Vec3 from, Vec3 direction, float length) const;
  void Idle();
  void Move();
  void Aim();
};

// Scene files give the state as its number or its name.
template <>
struct FieldTraits<SoliderState> {
  static std::string Name() { return "soldier state"; }
  static FieldError Assign(SoliderState& f, const Value& v, LoadContext&);
  static Value Read(const SoliderState& f) { return static_cast<int>(f); }
};

}  // namespace sky
