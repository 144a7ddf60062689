#include "game/presentation/overlay_gate.h"

#include "game/mission/game_manager.h"
#include "game/player/player_control.h"

namespace sky {

bool CombatOverlaysShown() {
  if (!PlayerControl::LetsGo) return false;
  const GameManager* mission = GameManager::_inst.get();
  if (mission && (mission->isComp || mission->isFail)) return false;
  const PlayerControl* gunship = PlayerControl::ints.get();
  return gunship && gunship->isActiveAndEnabled();
}

}  // namespace sky
