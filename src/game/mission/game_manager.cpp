/*
 * Fits the shared fight flow to missions: its rules go to the base class, the briefing texts to
 * the start of the fight, and "Next" leads back to scene 0. One controller is held as the current
 * one, and the objective counter reports the win to it.
 */
#include "game/mission/game_manager.h"

#include "game/state/class_state.h"
#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/scenes.h"

namespace sky {

GameManager::GameManager()
    : FightController({.kind = "mission",
                       .who = "GameManager",
                       .holdsWorld = true,
                       .savesBeforePaying = false,
                       .briefingShowsRadar = true}) {}

void GameManager::Awake() {
  // The first controller to wake keeps the place; a later one does not replace it while it is
  // still there.
  if (!_inst) _inst = this;
  FightController::Awake();
}

void GameManager::Start() {
  BeginFight(ins, Instext);
}

void GameManager::NextFight() {
  // Mission 18 still sets the flag and mission 19 does not; scene 0 loads either way.
  if (Level_no <= kLastWithLevelList) Prefs::SetInt(keys::IsNext, 1);
  Scenes::Load(0);
}

// These go back to a fresh run's values with the rest of the game's.
[[maybe_unused]] const bool kGameManagerResets = ClassState::Add(&GameManager::ResetClassState);

void GameManager::ResetClassState() {
  _inst.reset();
}

void GameManager::Describe(TypeInfo<GameManager>& t) {
  // The shared fields go in around the kind's own, which keeps every kind's field order alike.
  DescribeFirstFields(t);
  t.Field("isStart", &GameManager::isStart)
      .Field("ins", &GameManager::ins)
      .Field("Timer", &GameManager::Timer)
      .Field("Coin", &GameManager::Coin)
      .Field("Instext", &GameManager::Instext)
      .Field("medkitsText", &GameManager::medkitsText)
      .Field("weaponRefillText", &GameManager::weaponRefillText);
  DescribeLastFields(t);
}

}  // namespace sky
