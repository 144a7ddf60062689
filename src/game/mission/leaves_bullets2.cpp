/*
 * Shows the three shared ammunition pools on labels of its own, filled when the behaviour starts.
 * After that a label changes only when its redraw is called, since no frame update follows the
 * pools.
 */
#include "game/mission/leaves_bullets2.h"

#include <string>

#include "game/state/global_game_state.h"
#include "platform/reflect.h"

namespace sky {

void LeavesBullets2::Start() {
  SetBulletCount(1, GlobalGameState::c_bulletCount);
  SetBulletCount(2, GlobalGameState::c_missileCount);
  SetBulletCount(3, GlobalGameState::c_guideMissileCount);
}

// The label takes the pool's present value, whatever count is passed.
void LeavesBullets2::SetBulletCount(int current, int /*count*/) {
  switch (current) {
    case 1:
      SetText(bulletText, std::to_string(GlobalGameState::c_bulletCount));
      break;
    case 2:
      SetText(MediummissileText, std::to_string(GlobalGameState::c_missileCount));
      break;
    case 3:
      SetText(MediumguideMissileText, std::to_string(GlobalGameState::c_guideMissileCount));
      break;
    default:
      break;
  }
}

// Only the labels are registered here; the redraw is not, so it is called directly and not by
// name.
void LeavesBullets2::Describe(TypeInfo<LeavesBullets2>& t) {
  t.Field("bulletText", &LeavesBullets2::bulletText)
      .Field("MediummissileText", &LeavesBullets2::MediummissileText)
      .Field("MediumguideMissileText", &LeavesBullets2::MediumguideMissileText);
}

}  // namespace sky
