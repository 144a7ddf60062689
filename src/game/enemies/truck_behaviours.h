#pragma once

#include "game/enemies/patrol_route.h"
#include "platform/scene.h"

namespace sky {

// Drives a truck along its route, but only while the player is within 600 units: it waits
// behind anything standing within 10 units in front of it and raises dust while it drives.
class TruckBehaviours : public Behaviour {
  SKY_COMPONENT(TruckBehaviours)
 public:
  static constexpr float kWakeDistance = 600;
  static constexpr float kLookAhead = 10;

  Ref<SceneObject> player;
  Ref<SceneObject> dustTrans;  // its renderer shows while the truck drives
  Ref<PatrolRoute> patrolRoute;
  float patrolPointRadius = 0.5f;
  float moveSpeed = 10;
  float angularSpeed = 0.3f;
  Ref<SceneObject> character;
  int nextPatrolPoint = 0;
  int patrolDirection = 1;
  bool moveMode = true;  // look ahead for obstacles

  void Start() override;
  void Update() override;

 private:
  void ShowDust(bool on);
  // Anything but the truck itself within the look-ahead, from one unit above its origin.
  bool Blocked() const;
};

}  // namespace sky
