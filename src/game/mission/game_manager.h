#pragma once

#include <string>
#include <vector>

#include "game/damage/radar_system.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// Runs a mission of the mission scene: switches on the chosen mission's content, puts the
// gunship at the start with the helicopter the player chose, holds the world nearly still behind
// the instruction panel until "OK", then keeps the clock and the coin label, notices the
// gunship's loss and offers a revive for coins, diamonds or a video, hands out medkits and
// weapon refills, pauses, and ends in the complete panel when no enemy is left.
class GameManager : public Behaviour {
  SKY_COMPONENT(GameManager)
 public:
  static inline Ref<GameManager> _inst;  // the current mission controller

  std::vector<Ref<SceneObject>> Levels;       // one content object per mission, all inactive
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
  bool Starttimer = false;       // the mission clock runs
  bool isStart = false;          // the loss watch is armed
  std::vector<std::string> ins;  // instruction text by mission
  Ref<Text> Timer;
  Ref<Text> Coin;
  Ref<Text> Instext;
  Ref<Text> medkitsText;
  Ref<Text> weaponRefillText;
  float Starttime = 0;
  Ref<RadarSystem> radarSys;

  // What the time scale is while the world waits behind a panel.
  static constexpr float kHeldTimeScale = 0.002f;
  static constexpr int kCoinRevivePrice = 500;
  static constexpr int kDiamondRevivePrice = 50;
  // The mission controller's first frame comes before the objective counter's.
  static constexpr int kStartOrder = -1;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The buttons of the mission screens.
  void GamePlayFun(std::string id);
  void LevelComp();
  void LevelFailed();
  Routine RewardedAds();

  // The back key, by what is on screen: the instruction panel waits for "OK" and the fail and
  // complete panels for their own buttons (nothing); a running mission pauses; a paused one
  // resumes.
  void BackKey();

  // Brings the gunship back after a loss: full health, the loss watch armed, the panels gone.
  void Revive();
  // Fills the three ammunition pools and redraws the ammunition display.
  void RefillWeapons();

  // A briefing with each "{action}" ("{gun}", "{tilt_left}") replaced by the first key or
  // control the player's settings bind to it.
  static std::string WithKeys(const std::string& text);

  // No controller known, as at the start of a run.
  static void ResetClassState();

 private:
  // What the mission screens' buttons do, by id.
  void ToMenu();
  void RestartMission();
  void NextMission();
  void PauseMission();
  void ResumeMission();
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
