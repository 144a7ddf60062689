#pragma once

#include <string>
#include <vector>

#include "game/mission/fight_controller.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// Runs a boss fight of the boss-fight scene as the mission controller runs a mission, with
// these differences: the world is not held still behind the instruction panel (only the
// gunship waits for "OK", its flight gate shut), "OK" leaves the radar as it is, the store is
// saved before the fight's earnings are paid, and "Next" asks the menu to reopen the boss list.
class BossGameManager : public FightController {
  SKY_COMPONENT(BossGameManager)
 public:
  static inline Ref<BossGameManager> _inst;  // the current boss controller

  bool isStart1 = false;  // the loss watch is armed
  Ref<Text> inst;         // the instruction text
  std::vector<std::string> instruc;  // instruction text by boss fight

  BossGameManager();

  void Awake() override;
  void Start() override;

  // No controller known, as at the start of a run.
  static void ResetClassState();

 protected:
  bool& LossWatch() override { return isStart1; }
  void NextFight() override;
};

}  // namespace sky
