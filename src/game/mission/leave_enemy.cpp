/*
 * Watches for the end of a fight by counting the objects tagged "Enemy" or "AirEnemy". The count
 * is refreshed on a timer, while the test for completion runs every frame on the last count, so a
 * win can follow the last kill by up to about one interval.
 */
#include "game/mission/leave_enemy.h"

#include "game/mission/boss_game_manager.h"
#include "game/mission/game_manager.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void LeaveEnemy::Start() {
  // Lifting the hold and counting belong together: the test in LateUpdate then sees a real count,
  // not the initial 0.
  missionClearFlag = false;
  Count();
}

void LeaveEnemy::Update() {
  const double now = Time::time();
  if (now - lastTime > timeInterval) {
    Count();
    lastTime = static_cast<float>(now);
  }
}

void LeaveEnemy::LateUpdate() {
  // Nothing here sets the flag again, so the controller is told on each frame while the count
  // stays at zero.
  if (enemyCount > 0 || missionClearFlag) return;
  if (GM && GameManager::_inst) GameManager::_inst->LevelComp();
  if (BGM && BossGameManager::_inst) BossGameManager::_inst->LevelComp();
}

void LeaveEnemy::Count() {
  enemyCount =
      static_cast<int>(FindObjectsWithTag("Enemy").size() + FindObjectsWithTag("AirEnemy").size());
  if (leaveEnemyCount) leaveEnemyCount->text = "  " + std::to_string(enemyCount);
}

void LeaveEnemy::Describe(TypeInfo<LeaveEnemy>& t) {
  // The start order matters: a count taken before the controller switches the enemies on could be
  // zero and complete the fight at once.
  t.Field("enemyCount", &LeaveEnemy::enemyCount)
      .Field("leaveEnemyCount", &LeaveEnemy::leaveEnemyCount)
      .Field("lastTime", &LeaveEnemy::lastTime)
      .Field("timeInterval", &LeaveEnemy::timeInterval)
      .Field("missionClearFlag", &LeaveEnemy::missionClearFlag)
      .Field("GM", &LeaveEnemy::GM)
      .Field("BGM", &LeaveEnemy::BGM)
      .StartOrder(kStartOrder);
}

}  // namespace sky
