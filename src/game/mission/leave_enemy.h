#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The mission's objective: counts the enemies still in the scene once a second, shows the count,
// and completes the mission (or the boss fight) through its controller once none is left.
class LeaveEnemy : public Behaviour {
  SKY_COMPONENT(LeaveEnemy)
 public:
  int enemyCount = 0;
  Ref<Text> leaveEnemyCount;
  float lastTime = 0;
  float timeInterval = 1;
  bool missionClearFlag = true;  // holds off completion until the first count
  Ref<SceneObject> GM;           // set in the mission scene
  Ref<SceneObject> BGM;          // set in the boss-fight scene

  // The counter's first frame comes after the mission controller's, which switches the
  // chosen mission's enemies on.
  static constexpr int kStartOrder = 1;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Count();
};

}  // namespace sky
