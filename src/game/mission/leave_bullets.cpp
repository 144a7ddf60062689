/*
 * Writes the three shared ammunition pools onto their labels, once at the start and then whenever
 * a caller asks for one label or all. It keeps no count of its own, so a label is right only as of
 * its last redraw: whoever changes a pool must call again.
 */
#include "game/mission/leave_bullets.h"

#include <string>

#include "game/state/global_game_state.h"
#include "platform/reflect.h"

namespace sky {

void LeaveBullets::Start() {
  SetAllBulletCount();
}

// The number picks both label and pool; the text is read from the pool at the moment of the call.
void LeaveBullets::SetBulletCount(int current, int /*count*/) {
  switch (current) {
    case 1:
      SetText(bulletText, std::to_string(GlobalGameState::c_bulletCount));
      break;
    case 2:
      SetText(missileText, std::to_string(GlobalGameState::c_missileCount));
      break;
    case 3:
      SetText(guideMissileText, std::to_string(GlobalGameState::c_guideMissileCount));
      break;
    default:
      break;
  }
}

void LeaveBullets::SetAllBulletCount() {
  SetBulletCount(1, GlobalGameState::c_bulletCount);
  SetBulletCount(2, GlobalGameState::c_missileCount);
  SetBulletCount(3, GlobalGameState::c_guideMissileCount);
}

// The two methods are registered beside the labels, so they can also be reached by name.
void LeaveBullets::Describe(TypeInfo<LeaveBullets>& t) {
  t.Field("bulletText", &LeaveBullets::bulletText)
      .Field("missileText", &LeaveBullets::missileText)
      .Field("guideMissileText", &LeaveBullets::guideMissileText)
      .Method("SetBulletCount", &LeaveBullets::SetBulletCount)
      .Method("SetAllBulletCount", &LeaveBullets::SetAllBulletCount);
}

}  // namespace sky
