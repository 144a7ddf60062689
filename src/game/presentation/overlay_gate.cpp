/*
 * Answers from the mission, classic screens and gunship singletons, read afresh on each call, so
 * no state is kept here.
 */
#include "game/presentation/overlay_gate.h"

#include "game/classic_gui/all_gui.h"
#include "game/mission/game_manager.h"
#include "game/player/player_control.h"
#include "platform/render.h"

namespace sky {

bool CombatOverlaysShown() {
  if (!PlayerControl::LetsGo) return false;
  // A scene without a mission manager or classic screens passes those checks, but one without an
  // active gunship gets false.
  const GameManager* mission = GameManager::_inst.get();
  if (mission && (mission->isComp || mission->isFail)) return false;
  // The classic screens keep their own pause, end sequence and result panels.
  const AllGUI* classic = AllGUI::instance;
  if (classic && classic->isActiveAndEnabled() && classic->currentState != GameState::InGame)
    return false;
  const PlayerControl* gunship = PlayerControl::ints.get();
  return gunship && gunship->isActiveAndEnabled();
}

float OverlayScale() {
  // A screen 1080 pixels high gives 1080 / 720 = 1.5.
  return static_cast<float>(Screen::height()) / kOverlayReferenceHeight;
}

}  // namespace sky
