#include "game/mission/game_manager.h"

#include <cctype>

#include "game/mission/ads_manager.h"
#include "game/mission/fight_screen.h"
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
#include "platform/settings.h"

namespace sky {
namespace {

void SetActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

void Add(std::string_view key, int amount) {
  Prefs::SetInt(key, Prefs::GetInt(key) + amount);
}

void FillHealthBar() {
  if (PlayerControl::ints && PlayerControl::ints->HealthBar)
    PlayerControl::ints->HealthBar->SetFillAmount(1);
}

}  // namespace

std::string GameManager::WithKeys(const std::string& text) {
  const std::vector<ControlAction> actions = Settings::actions();
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    const ControlAction* named = nullptr;
    if (close != std::string::npos)
      for (const ControlAction& a : actions)
        if (text.compare(i + 1, close - i - 1, a.id) == 0) named = &a;
    if (!named) {
      out += text[i++];
      continue;
    }
    // The first control bound, as the key cap reads: "J", "Up".
    std::string key = named->binding.substr(0, named->binding.find(','));
    if (key.empty()) key = "(unbound)";
    key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    out += key;
    i = close + 1;
  }
  return out;
}

void GameManager::Awake() {
  if (!_inst) _inst = this;
  Wallet::ClearReward();
  MissionStats::Reset();
  Time::SetTimeScale(1);
  Level_no = ChosenLevel::Level_No;
}

void GameManager::Start() {
  const auto mission = static_cast<size_t>(Level_no);
  if (Level_no >= 0 && mission < ins.size()) {
    if (Instext) Instext->text = WithKeys(ins[mission]);
  } else {
    LogError("GameManager: no instruction text for mission " + std::to_string(Level_no));
  }
  if (Level_no >= 0 && mission < Levels.size() && Levels[mission])
    Levels[mission]->SetActive(true);
  else
    LogError("GameManager: no content for mission " + std::to_string(Level_no));

  HeliStartingPoint = FindWithTag("StartingPoint");
  if (HeliStartingPoint && Player)
    Player->transform().SetPositionAndRotation(HeliStartingPoint->transform().position(),
                                               HeliStartingPoint->transform().rotation());
  isStart = true;
  SetActive(Player, true);
  Time::SetTimeScale(kHeldTimeScale);

  fight_screen::StockSupplies(medkitsText, weaponRefillText);
  fight_screen::ShowChosenHelicopter(HeliCopters, "GameManager");

  const Ref<GameManager> self(this);
  FightRecord::Begin(
      "mission", Level_no, Player,
      [self](const std::string& id) {
        if (self) self->GamePlayFun(id);
      },
      [self] { return self ? self->FightTime() : 0.0; });
}

double GameManager::FightTime() const {
  return Starttimer ? Time::time() - Starttime : 0.0;
}

void GameManager::Update() {
  if (isStart && Player && !Player->activeSelf()) {
    isStart = false;
    LevelFailed();
  }
  if (Starttimer && Timer) {
    Timer->text = fight_screen::ClockText(Time::time() - Starttime);
  }
  if (Coin) Coin->text = "$ " + std::to_string(Wallet::reward());
  BackKey();
}

void GameManager::BackKey() {
  const auto up = [](const Ref<SceneObject>& panel) { return panel && panel->activeSelf(); };
  if (up(InstructionPanal) || isComp || isFail) return;
  if (!Input::TakeBack()) return;
  GamePlayFun(up(LevelPause) ? "Resume" : "Pause");
}

void GameManager::LevelFailed() {
  if (isComp || isFail) return;
  offer_ = StartCoroutine(RewardedAds());
  SetActive(LevelFail, true);
  isFail = true;
  SetRadar(false);
  FightRecord::Lost(FightTime());
}

Routine GameManager::RewardedAds() {
  SetActive(RewardPanal, true);
  co_await Wait(5);
  SetActive(RewardPanal, false);
}

void GameManager::LevelComp() {
  if (isComp || isFail) return;
  Wallet::AddCoins(Wallet::reward());
  SetActive(LevelComplete, true);
  isComp = true;
  SetRadar(false);
  FightRecord::Won(FightTime());
}

void GameManager::Revive() {
  isComp = false;
  isFail = false;
  GlobalGameState::Heal();
  FillHealthBar();
  SetActive(Player, true);
  SetActive(RewardPanal, false);
  SetActive(LevelFail, false);
  SetRadar(true);
  isStart = true;
  // The offer of this loss is over; a later loss gets its own five seconds.
  if (offer_) StopCoroutine(offer_);
  offer_ = {};
}

void GameManager::RefillWeapons() {
  GlobalGameState::RefillPools();
  if (SceneObject* bar = FindObject("WeaponBar"))
    if (auto* display = bar->GetComponent<LeaveBullets>()) display->SetAllBulletCount();
}

void GameManager::GamePlayFun(std::string id) {
  FightRecord::Button(id);
  static constexpr ButtonId<GameManager> kButtons[] = {
      {"Menu", &GameManager::ToMenu},
      {"Restart", &GameManager::RestartMission},
      {"Next", &GameManager::NextMission},
      {"Pause", &GameManager::PauseMission},
      {"Resume", &GameManager::ResumeMission},
      {"OK", &GameManager::CloseBriefing},
      {"WatchAds", &GameManager::WatchRewardedVideo},
      {"Coins", &GameManager::ReviveForCoins},
      {"Dia", &GameManager::ReviveForDiamonds},
      {"ApplyMedkit", &GameManager::ApplyMedkit},
      {"WeaponRefill", &GameManager::ApplyWeaponRefill},
  };
  if (const auto* button = FindButton(kButtons, id)) (this->*button->press)();
}

void GameManager::ToMenu() {
  Scenes::Load(0);
}

void GameManager::RestartMission() {
  Scenes::Load(Scenes::activeName());
}

void GameManager::NextMission() {
  if (Level_no <= 18) Prefs::SetInt(keys::IsNext, 1);
  Scenes::Load(0);
}

void GameManager::PauseMission() {
  SetActive(LevelPause, true);
  Time::SetTimeScale(kHeldTimeScale);
  PlayerControl::LetsGo = false;
  SetRadar(false);
}

void GameManager::ResumeMission() {
  SetActive(LevelPause, false);
  Time::SetTimeScale(1);
  PlayerControl::LetsGo = true;
  SetRadar(true);
}

void GameManager::CloseBriefing() {
  Time::SetTimeScale(1);
  SetActive(InstructionPanal, false);
  Starttime = static_cast<float>(Time::time());
  Starttimer = true;
  MissionStats::Start(Time::time());
  PlayerControl::LetsGo = true;
  SetRadar(true);
}

void GameManager::WatchRewardedVideo() {
  if (AdsManager::Instance) AdsManager::Instance->showPrioritisedRewardedVideoAd();
}

void GameManager::ReviveForCoins() {
  if (Wallet::reward() < kCoinRevivePrice) return;
  Wallet::AddReward(-kCoinRevivePrice);
  Revive();
  RefillWeapons();
}

void GameManager::ReviveForDiamonds() {
  if (Wallet::diamonds() < kDiamondRevivePrice) return;
  Wallet::AddDiamonds(-kDiamondRevivePrice);
  Revive();
}

void GameManager::ApplyMedkit() {
  if (Prefs::GetInt(keys::Medkits) < 1 || GlobalGameState::HealthFull()) return;
  Add(keys::Medkits, -1);
  GlobalGameState::Heal();
  FillHealthBar();
  ShowStored(medkitsText, keys::Medkits);
}

void GameManager::ApplyWeaponRefill() {
  if (Prefs::GetInt(keys::WeaponRefill) < 1) return;
  if (GlobalGameState::PoolsFull()) return;
  Add(keys::WeaponRefill, -1);
  RefillWeapons();
  ShowStored(weaponRefillText, keys::WeaponRefill);
}

void GameManager::SetRadar(bool show) {
  if (radarSys) radarSys->Show = show;
}

void GameManager::ShowStored(const Ref<Text>& label, std::string_view key) {
  if (label) label->text = std::to_string(Prefs::GetInt(key));
}

// These go back to a fresh run's values with the rest of the game's.
[[maybe_unused]] const bool kResetWithTheRun = ClassState::Add(&GameManager::ResetClassState);

void GameManager::ResetClassState() {
  _inst.reset();
}

void GameManager::Describe(TypeInfo<GameManager>& t) {
  t.Field("Levels", &GameManager::Levels)
      .Field("HeliCopters", &GameManager::HeliCopters)
      .Field("Player", &GameManager::Player)
      .Field("LevelComplete", &GameManager::LevelComplete)
      .Field("LevelFail", &GameManager::LevelFail)
      .Field("LevelPause", &GameManager::LevelPause)
      .Field("InstructionPanal", &GameManager::InstructionPanal)
      .Field("RewardPanal", &GameManager::RewardPanal)
      .Field("HeliStartingPoint", &GameManager::HeliStartingPoint)
      .Field("Level_no", &GameManager::Level_no)
      .Field("isComp", &GameManager::isComp)
      .Field("isFail", &GameManager::isFail)
      .Field("Starttimer", &GameManager::Starttimer)
      .Field("isStart", &GameManager::isStart)
      .Field("ins", &GameManager::ins)
      .Field("Timer", &GameManager::Timer)
      .Field("Coin", &GameManager::Coin)
      .Field("Instext", &GameManager::Instext)
      .Field("medkitsText", &GameManager::medkitsText)
      .Field("weaponRefillText", &GameManager::weaponRefillText)
      .Field("Starttime", &GameManager::Starttime)
      .Field("radarSys", &GameManager::radarSys)
      .Method("GamePlayFun", &GameManager::GamePlayFun)
      .Method("LevelComp", &GameManager::LevelComp)
      .Method("LevelFailed", &GameManager::LevelFailed)
      .Method("RewardedAds", &GameManager::RewardedAds)
      .StartOrder(kStartOrder);
}

}  // namespace sky
