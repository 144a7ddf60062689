#pragma once

#include <string>
#include <vector>

#include "game/mission/fight_controller.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// Runs a mission of the mission scene: switches on the chosen mission's content, puts the
// gunship at the start with the helicopter the player chose, holds the world nearly still behind
// the instruction panel until "OK", then keeps the clock and the coin label, notices the
// gunship's loss and offers a revive for coins, diamonds or a video, hands out medkits and
// weapon refills, pauses, and ends in the complete panel when no enemy is left.
class GameManager : public FightController {
  SKY_COMPONENT(GameManager)
 public:
  static inline Ref<GameManager> _inst;  // the current mission controller

  bool isStart = false;          // the loss watch is armed
  std::vector<std::string> ins;  // instruction text by mission
  Ref<Text> Instext;

  // "Next" opens the level list again after every mission but the last.
  static constexpr int kLastWithLevelList = 18;

  GameManager();

  void Awake() override;
  void Start() override;

  // No controller known, as at the start of a run.
  static void ResetClassState();

 protected:
  bool& LossWatch() override { return isStart; }
  void NextFight() override;
};

}  // namespace sky
