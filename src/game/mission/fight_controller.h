#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/damage/radar_system.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// What the controllers of a mission and of a boss fight do alike: the start of the fight with
// the chosen content, helicopter and supplies, the clock and the coin label, the loss watch and
// the fail panel with its five-second revive offer, revives for coins, diamonds or a video,
// medkits and weapon refills, pause and resume, the back key, the complete panel, and the one
// button dispatcher all their screens call. Each kind says how it differs in its Rules and in
// what "Next" does; the loss watch is a field of each kind's own.
class FightController : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> Levels;       // one content object per fight, all inactive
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
  Ref<Text> Timer;
  Ref<Text> Coin;
  Ref<Text> medkitsText;
  Ref<Text> weaponRefillText;
  float Starttime = 0;
  Ref<RadarSystem> radarSys;

  // What the time scale is while the world waits behind a panel.
  static constexpr float kHeldTimeScale = 0.002f;
  static constexpr int kCoinRevivePrice = 500;
  static constexpr int kDiamondRevivePrice = 50;
  // A controller's first frame comes before the objective counter's.
  static constexpr int kStartOrder = -1;

  void Awake() override;
  void Update() override;

  // The buttons of the fight's screens, by id ("OK", "Pause", "Coins", ...).
  void GamePlayFun(std::string id);
  void LevelComp();
  void LevelFailed();
  Routine RewardedAds();

  // The back key, by what is on screen: the instruction panel waits for "OK" and the fail and
  // complete panels for their own buttons (nothing); a running fight pauses; a paused one
  // resumes.
  void BackKey();

  // Brings the gunship back after a loss: full health, the loss watch armed, the panels gone.
  void Revive();
  // Fills the three ammunition pools and redraws the ammunition display.
  void RefillWeapons();

  // A briefing with each "{action}" ("{gun}", "{tilt_left}") replaced by the first key or
  // control the player's settings bind to it.
  static std::string WithKeys(const std::string& text);

 protected:
  // How a kind of fight differs from the others.
  struct Rules {
    std::string_view kind;         // what its recordings call it: "mission", "boss"
    std::string_view who;          // the controller, in errors about its content
    bool holdsWorld;               // the world stands nearly still behind the briefing
    bool savesBeforePaying;        // the store is saved before the earnings are paid
    bool briefingShowsRadar;       // "OK" shows the radar
  };
  explicit FightController(Rules rules) : rules_(rules) {}

  // The fields every kind names alike, in their places: those before the loss watch, and
  // those after the kind's own, with the buttons' and panels' operations.
  template <class T>
  static void DescribeFirstFields(TypeInfo<T>& t);
  template <class T>
  static void DescribeLastFields(TypeInfo<T>& t);

  // The first frame: the chosen fight's briefing from `texts` on `label`, its content on, the
  // gunship at the start point and switched on with the loss watch armed, the supplies and the
  // chosen helicopter, and the fight's recording begun.
  void BeginFight(const std::vector<std::string>& texts, const Ref<Text>& label);

  // The loss watch of the kind: a gunship gone while it is armed loses the fight.
  virtual bool& LossWatch() = 0;
  // The "Next" button.
  virtual void NextFight() = 0;

 private:
  void ToMenu();
  void RestartFight();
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

  Rules rules_;
  RoutineId offer_;  // the revive offer of the last loss
};

template <class T>
void FightController::DescribeFirstFields(TypeInfo<T>& t) {
  t.Field("Levels", &FightController::Levels)
      .Field("HeliCopters", &FightController::HeliCopters)
      .Field("Player", &FightController::Player)
      .Field("LevelComplete", &FightController::LevelComplete)
      .Field("LevelFail", &FightController::LevelFail)
      .Field("LevelPause", &FightController::LevelPause)
      .Field("InstructionPanal", &FightController::InstructionPanal)
      .Field("RewardPanal", &FightController::RewardPanal)
      .Field("HeliStartingPoint", &FightController::HeliStartingPoint)
      .Field("Level_no", &FightController::Level_no)
      .Field("isComp", &FightController::isComp)
      .Field("isFail", &FightController::isFail)
      .Field("Starttimer", &FightController::Starttimer);
}

template <class T>
void FightController::DescribeLastFields(TypeInfo<T>& t) {
  t.Field("Starttime", &FightController::Starttime)
      .Field("radarSys", &FightController::radarSys)
      .Method("GamePlayFun", &FightController::GamePlayFun)
      .Method("LevelComp", &FightController::LevelComp)
      .Method("LevelFailed", &FightController::LevelFailed)
      .Method("RewardedAds", &FightController::RewardedAds)
      .StartOrder(kStartOrder);
}

}  // namespace sky
