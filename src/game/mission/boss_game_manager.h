#pragma once

#include <string>
#include <vector>

#include "game/damage/radar_system.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// Runs a boss fight of the boss-fight scene as the mission controller runs a mission, with
// these differences: the world is not held still behind the instruction panel (only the
// gunship waits for "OK", its flight gate shut), "OK" leaves the radar as it is, the store is
// saved before the fight's earnings are paid, and "Next" asks the menu to reopen the boss list.
class BossGameManager : public Behaviour {
  SKY_COMPONENT(BossGameManager)
 public:
  static inline Ref<BossGameManager> _inst;  // the current boss controller

  std::vector<Ref<SceneObject>> Levels;       // one content object per boss fight, all inactive
  std::vector<Ref<SceneObject>> HeliCopters;  // the helicopter models, in the menu's order
  Ref<SceneObject> Player;                    // active while the gunship lives
  Ref<SceneObject> LevelComplete;
  Ref<SceneObject> LevelFail;
  Ref<SceneObject> LevelPause;
  Ref<SceneObject> InstructionPanal;
  Ref<SceneObject> RewardPanal;  // the revive offer, up for five seconds after a loss
  Ref<SceneObject> HeliStartingPoint;
  int Level_no = 0;
  bool isComp = false;
  bool isFail = false;
  bool Starttimer = false;  // the fight's clock runs
  bool isStart1 = false;    // the loss watch is armed
  Ref<Text> Timer;
  Ref<Text> Coin;
  Ref<Text> inst;  // the instruction text
  Ref<Text> weaponRefillText;
  Ref<Text> medkitsText;
  std::vector<std::string> instruc;  // instruction text by boss fight
  float Starttime = 0;
  Ref<RadarSystem> radarSys;

  // The boss controller's first frame comes before the objective counter's.
  static constexpr int kStartOrder = -1;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The buttons of the boss-fight screens.
  void GamePlayFun(std::string id);
  void LevelComp();
  void LevelFailed();
  Routine RewardedAds();

  // The back key, as in a mission: nothing behind the instruction, fail and complete panels; a
  // running fight pauses, a paused one resumes.
  void BackKey();

  // Brings the gunship back after a loss: full health, the loss watch armed, the panels gone.
  void Revive();
  // Fills the three ammunition pools and redraws the ammunition display.
  void RefillWeapons();

  // No controller known, as at the start of a run.
  static void ResetClassState();

 private:
  void ToMenu();
  void RestartFight();
  void NextFight();
  void PauseFight();
  void ResumeFight();
  void CloseBriefing();
  void WatchRewardedVideo();
  void ReviveForCoins();
  void ReviveForDiamonds();
  void ApplyMedkit();
  void ApplyWeaponRefill();

  // Seconds since the briefing closed; 0 before.
  double FightTime() const;
  void SetRadar(bool show);
  void ShowStored(const Ref<Text>& label, std::string_view key);

  RoutineId offer_;  // the revive offer of the last loss
};

}  // namespace sky
