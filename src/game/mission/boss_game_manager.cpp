#include "game/mission/boss_game_manager.h"

#include "game/mission/ads_manager.h"
#include "game/mission/fight_screen.h"
#include "game/mission/game_manager.h"
#include "game/mission/leave_bullets.h"
#include "game/player/player_control.h"
#include "game/state/chosen_level.h"
#include "game/state/class_state.h"
#include "game/state/fight_record.h"
#include "game/state/global_game_state.h"
#include "game/state/mission_stats.h"
#include "game/state/prefs_keys.h"
#include "game/state/wallet.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace sky {
namespace {

void SetActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

void FillHealthBar() {
  if (PlayerControl::ints && PlayerControl::ints->HealthBar)
    PlayerControl::ints->HealthBar->SetFillAmount(1);
}

}  // namespace

void BossGameManager::Awake() {
  if (!_inst) _inst = this;
  Wallet::ClearReward();
  isStart1 = false;
  MissionStats::Reset();
  Time::SetTimeScale(1);
  Level_no = ChosenLevel::Level_No;
}

void BossGameManager::Start() {
  const auto fight = static_cast<size_t>(Level_no);
  if (Level_no >= 0 && fight < instruc.size()) {
    if (inst) inst->text = GameManager::WithKeys(instruc[fight]);
  } else {
    LogError("BossGameManager: no instruction text for boss fight " + std::to_string(Level_no));
  }
  if (Level_no >= 0 && fight < Levels.size() && Levels[fight])
    Levels[fight]->SetActive(true);
  else
    LogError("BossGameManager: no content for boss fight " + std::to_string(Level_no));

  HeliStartingPoint = FindWithTag("StartingPoint");
  if (HeliStartingPoint && Player)
    Player->transform().SetPositionAndRotation(HeliStartingPoint->transform().position(),
                                               HeliStartingPoint->transform().rotation());
  // The world runs on behind the instruction panel; the gunship's own gate keeps it waiting.
  SetActive(Player, true);
  isStart1 = true;

  fight_screen::StockSupplies(medkitsText, weaponRefillText);
  fight_screen::ShowChosenHelicopter(HeliCopters, "BossGameManager");

  const Ref<BossGameManager> self(this);
  FightRecord::Begin(
      "boss", Level_no, Player,
      [self](const std::string& id) {
        if (self) self->GamePlayFun(id);
      },
      [self] { return self ? self->FightTime() : 0.0; });
}

double BossGameManager::FightTime() const {
  return Starttimer ? Time::time() - Starttime : 0.0;
}

void BossGameManager::Update() {
  if (isStart1 && Player && !Player->activeSelf()) {
    isStart1 = false;
    LevelFailed();
  }
  if (Starttimer && Timer) {
    Timer->text = fight_screen::ClockText(Time::time() - Starttime);
  }
  if (Coin) Coin->text = "$ " + std::to_string(Wallet::reward());
  BackKey();
}

void BossGameManager::BackKey() {
  const auto up = [](const Ref<SceneObject>& panel) { return panel && panel->activeSelf(); };
  if (up(InstructionPanal) || isComp || isFail) return;
  if (!Input::TakeBack()) return;
  GamePlayFun(up(LevelPause) ? "Resume" : "Pause");
}

void BossGameManager::LevelFailed() {
  if (isComp || isFail) return;
  offer_ = StartCoroutine(RewardedAds());
  SetActive(LevelFail, true);
  isFail = true;
  SetRadar(false);
  FightRecord::Lost(FightTime());
}

Routine BossGameManager::RewardedAds() {
  SetActive(RewardPanal, true);
  co_await Wait(5);
  SetActive(RewardPanal, false);
}

void BossGameManager::LevelComp() {
  if (isComp || isFail) return;
  Prefs::Save();
  Wallet::AddCoins(Wallet::reward());
  SetActive(LevelComplete, true);
  isComp = true;
  SetRadar(false);
  FightRecord::Won(FightTime());
}

void BossGameManager::Revive() {
  isComp = false;
  isFail = false;
  GlobalGameState::Heal();
  FillHealthBar();
  SetActive(Player, true);
  SetActive(RewardPanal, false);
  SetActive(LevelFail, false);
  SetRadar(true);
  isStart1 = true;
  // The offer of this loss is over; a later loss gets its own five seconds.
  if (offer_) StopCoroutine(offer_);
  offer_ = {};
}

void BossGameManager::RefillWeapons() {
  GlobalGameState::RefillPools();
  if (SceneObject* bar = FindObject("WeaponBar"))
    if (auto* display = bar->GetComponent<LeaveBullets>()) display->SetAllBulletCount();
}

void BossGameManager::GamePlayFun(std::string id) {
  FightRecord::Button(id);
  static constexpr ButtonId<BossGameManager> kButtons[] = {
      {"Menu", &BossGameManager::ToMenu},
      {"Restart", &BossGameManager::RestartFight},
      {"Next", &BossGameManager::NextFight},
      {"Pause", &BossGameManager::PauseFight},
      {"Resume", &BossGameManager::ResumeFight},
      {"OK", &BossGameManager::CloseBriefing},
      {"WatchAds", &BossGameManager::WatchRewardedVideo},
      {"Coins", &BossGameManager::ReviveForCoins},
      {"Dia", &BossGameManager::ReviveForDiamonds},
      {"ApplyMedkit", &BossGameManager::ApplyMedkit},
      {"WeaponRefill", &BossGameManager::ApplyWeaponRefill},
  };
  if (const auto* button = FindButton(kButtons, id)) (this->*button->press)();
}

void BossGameManager::ToMenu() {
  Scenes::Load(0);
}

void BossGameManager::RestartFight() {
  Scenes::Load(Scenes::activeName());
}

void BossGameManager::NextFight() {
  Prefs::SetInt(keys::IsNext1, 1);
  Scenes::Load(0);
}

void BossGameManager::PauseFight() {
  SetActive(LevelPause, true);
  Time::SetTimeScale(GameManager::kHeldTimeScale);
  PlayerControl::LetsGo = false;
  SetRadar(false);
}

void BossGameManager::ResumeFight() {
  SetActive(LevelPause, false);
  Time::SetTimeScale(1);
  PlayerControl::LetsGo = true;
  SetRadar(true);
}

void BossGameManager::CloseBriefing() {
  Time::SetTimeScale(1);
  SetActive(InstructionPanal, false);
  Starttime = static_cast<float>(Time::time());
  Starttimer = true;
  MissionStats::Start(Time::time());
  PlayerControl::LetsGo = true;
}

void BossGameManager::WatchRewardedVideo() {
  if (AdsManager::Instance) AdsManager::Instance->showPrioritisedRewardedVideoAd();
}

void BossGameManager::ReviveForCoins() {
  if (Wallet::reward() < GameManager::kCoinRevivePrice) return;
  Wallet::AddReward(-GameManager::kCoinRevivePrice);
  Revive();
  RefillWeapons();
}

void BossGameManager::ReviveForDiamonds() {
  if (Wallet::diamonds() < GameManager::kDiamondRevivePrice) return;
  Wallet::AddDiamonds(-GameManager::kDiamondRevivePrice);
  Revive();
}

void BossGameManager::ApplyMedkit() {
  if (Prefs::GetInt(keys::Medkits) < 1 || GlobalGameState::HealthFull()) return;
  Prefs::SetInt(keys::Medkits, Prefs::GetInt(keys::Medkits) - 1);
  GlobalGameState::Heal();
  FillHealthBar();
  ShowStored(medkitsText, keys::Medkits);
}

void BossGameManager::ApplyWeaponRefill() {
  if (Prefs::GetInt(keys::WeaponRefill) < 1) return;
  if (GlobalGameState::PoolsFull()) return;
  Prefs::SetInt(keys::WeaponRefill, Prefs::GetInt(keys::WeaponRefill) - 1);
  RefillWeapons();
  ShowStored(weaponRefillText, keys::WeaponRefill);
}

void BossGameManager::SetRadar(bool show) {
  if (radarSys) radarSys->Show = show;
}

void BossGameManager::ShowStored(const Ref<Text>& label, std::string_view key) {
  if (label) label->text = std::to_string(Prefs::GetInt(key));
}

[[maybe_unused]] const bool kBossResetWithTheRun =
    ClassState::Add(&BossGameManager::ResetClassState);

void BossGameManager::ResetClassState() {
  _inst.reset();
}

void BossGameManager::Describe(TypeInfo<BossGameManager>& t) {
  t.Field("Levels", &BossGameManager::Levels)
      .Field("HeliCopters", &BossGameManager::HeliCopters)
      .Field("Player", &BossGameManager::Player)
      .Field("LevelComplete", &BossGameManager::LevelComplete)
      .Field("LevelFail", &BossGameManager::LevelFail)
      .Field("LevelPause", &BossGameManager::LevelPause)
      .Field("InstructionPanal", &BossGameManager::InstructionPanal)
      .Field("RewardPanal", &BossGameManager::RewardPanal)
      .Field("HeliStartingPoint", &BossGameManager::HeliStartingPoint)
      .Field("Level_no", &BossGameManager::Level_no)
      .Field("isComp", &BossGameManager::isComp)
      .Field("isFail", &BossGameManager::isFail)
      .Field("Starttimer", &BossGameManager::Starttimer)
      .Field("isStart1", &BossGameManager::isStart1)
      .Field("Timer", &BossGameManager::Timer)
      .Field("Coin", &BossGameManager::Coin)
      .Field("inst", &BossGameManager::inst)
      .Field("weaponRefillText", &BossGameManager::weaponRefillText)
      .Field("medkitsText", &BossGameManager::medkitsText)
      .Field("instruc", &BossGameManager::instruc)
      .Field("Starttime", &BossGameManager::Starttime)
      .Field("radarSys", &BossGameManager::radarSys)
      .Method("GamePlayFun", &BossGameManager::GamePlayFun)
      .Method("LevelComp", &BossGameManager::LevelComp)
      .Method("LevelFailed", &BossGameManager::LevelFailed)
      .Method("RewardedAds", &BossGameManager::RewardedAds)
      .StartOrder(kStartOrder);
}

}  // namespace sky
