/*
 * Gives FightController the settings of a boss fight and the few steps that differ, while the base
 * class runs the fight. Awake clears the loss watch before the base resets the run, and Start
 * passes the instruction texts to BeginFight, which arms the watch.
 */
#include "game/mission/boss_game_manager.h"

#include "game/state/class_state.h"
#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/scenes.h"

namespace sky {

BossGameManager::BossGameManager()
    : FightController({.kind = "boss",
                       .who = "BossGameManager",
                       .holdsWorld = false,
                       .savesBeforePaying = true,
                       .briefingShowsRadar = false}) {}

void BossGameManager::Awake() {
  // The first controller awake keeps the place; a later one takes it only when the reference is
  // empty.
  if (!_inst) _inst = this;
  isStart1 = false;
  FightController::Awake();
}

void BossGameManager::Start() {
  BeginFight(instruc, inst);
}

void BossGameManager::NextFight() {
  Prefs::SetInt(keys::IsNext1, 1);
  Scenes::Load(0);
}

[[maybe_unused]] const bool kBossResetWithTheRun =
    ClassState::Add(&BossGameManager::ResetClassState);

void BossGameManager::ResetClassState() {
  _inst.reset();
}

void BossGameManager::Describe(TypeInfo<BossGameManager>& t) {
  DescribeFirstFields(t);
  t.Field("isStart1", &BossGameManager::isStart1)
      .Field("Timer", &BossGameManager::Timer)
      .Field("Coin", &BossGameManager::Coin)
      .Field("inst", &BossGameManager::inst)
      .Field("weaponRefillText", &BossGameManager::weaponRefillText)
      .Field("medkitsText", &BossGameManager::medkitsText)
      .Field("instruc", &BossGameManager::instruc);
  DescribeLastFields(t);
}

}  // namespace sky
