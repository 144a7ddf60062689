/*
 * Carries a fight from loading to its result, with rules_ and virtual methods for what differs
 * between kinds of fight. Awake clears the reward and counters, BeginFight sets up content, player
 * and supplies, and CloseBriefing starts the clock; Update then shows clock and reward and takes
 * an inactive player object for a loss. Button presses arrive as text ids in GamePlayFun, which
 * finds the method to run. isComp and isFail shut out a second result until Revive clears them.
 */
#include "game/mission/fight_controller.h"

#include <cctype>

#include "game/mission/ads_manager.h"
#include "game/mission/fight_screen.h"
#include "game/mission/fight_supplies.h"
#include "game/player/player_control.h"
#include "game/state/chosen_level.h"
#include "game/state/fight_buttons.h"
#include "game/state/fight_record.h"
#include "game/state/mission_stats.h"
#include "game/state/wallet.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scenes.h"
#include "platform/settings.h"

namespace sky {
// Puts the first key bound to an action in place of its id in braces. With an action "fire" bound
// to "j,space", "Press {fire}" becomes "Press J".
std::string FightController::WithKeys(const std::string& text) {
  const std::vector<ControlAction> actions = Settings::actions();
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    const ControlAction* named = nullptr;
    if (close != std::string::npos)
      for (const ControlAction& a : actions)
        if (text.compare(i + 1, close - i - 1, a.id) == 0) named = &a;
    // Only one character is copied when no action matches, so an unknown "{...}" stays as written
    // and a name further on is still found.
    if (!named) {
      out += text[i++];
      continue;
    }
    // The first control bound, as the key cap reads: "J", "Up".
    std::string key = named->binding.substr(0, named->binding.find(','));
    // Filled in before the first character is capitalised, so that there is one; "(" is left
    // unchanged by toupper.
    if (key.empty()) key = "(unbound)";
    key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    out += key;
    i = close + 1;
  }
  return out;
}

void FightController::Awake() {
  Wallet::ClearReward();
  MissionStats::Reset();
  // PauseFight holds the time scale, and "Restart" loads the scene without putting it back, so
  // each fight does so as it wakes.
  Time::SetTimeScale(1);
  Level_no = ChosenLevel::Level_No;
}

void FightController::BeginFight(const std::vector<std::string>& texts, const Ref<Text>& label) {
  const std::string who(rules_.who);
  // A negative Level_no would become a huge index here, which is why the checks below test its
  // sign on the int first.
  const auto fight = static_cast<size_t>(Level_no);
  if (Level_no >= 0 && fight < texts.size()) {
    if (label) label->text = WithKeys(texts[fight]);
  } else {
    LogError(who + ": no instruction text for " + std::string(rules_.kind) + " " +
             std::to_string(Level_no));
  }
  if (Level_no >= 0 && fight < Levels.size() && Levels[fight])
    Levels[fight]->SetActive(true);
  else
    LogError(who + ": no content for " + std::string(rules_.kind) + " " + std::to_string(Level_no));

  HeliStartingPoint = FindWithTag("StartingPoint");
  if (HeliStartingPoint && Player)
    Player->transform().SetPositionAndRotation(HeliStartingPoint->transform().position(),
                                               HeliStartingPoint->transform().rotation());
  SetActive(Player, true);
  // The player object has to be active by the next Update, or the armed watch would report a loss
  // at once.
  LossWatch() = true;
  // Otherwise the world runs on behind the instruction panel; the gunship's own gate keeps it
  // waiting.
  if (rules_.holdsWorld) Time::SetTimeScale(kHeldTimeScale);

  FightSupplies::Stock(medkitsText, weaponRefillText);
  fight_screen::ShowChosenHelicopter(HeliCopters, rules_.who);

  // The callbacks are handed to other modules, so they test this reference at each call: with the
  // controller gone, a press does nothing and the clock reads 0.
  const Ref<FightController> self(this);
  const auto press = [self](const std::string& id) {
    if (self) self->GamePlayFun(id);
  };
  FightButtons::Open(press);
  FightRecord::Begin(std::string(rules_.kind), Level_no, Player, press,
                     [self] { return self ? self->FightTime() : 0.0; });
}

double FightController::FightTime() const {
  return Starttimer ? Time::time() - Starttime : 0.0;
}

void FightController::Update() {
  if (LossWatch() && Player && !Player->activeSelf()) {
    // Disarmed first, so that one deactivation counts as one loss; Revive arms it again.
    LossWatch() = false;
    LevelFailed();
  }
  if (Starttimer && Timer) Timer->text = fight_screen::ClockText(Time::time() - Starttime);
  if (Coin) Coin->text = "$ " + std::to_string(Wallet::reward());
  BackKey();
}

void FightController::BackKey() {
  const auto up = [](const Ref<SceneObject>& panel) { return panel && panel->activeSelf(); };
  // Checked before TakeBack, so a back press during the briefing or after a result is not taken
  // here.
  if (up(InstructionPanal) || isComp || isFail) return;
  if (!Input::TakeBack()) return;
  GamePlayFun(up(LevelPause) ? "Resume" : "Pause");
}

void FightController::LevelFailed() {
  if (isComp || isFail) return;
  offer_ = StartCoroutine(RewardedAds());
  SetActive(LevelFail, true);
  isFail = true;
  SetRadar(false);
  FightRecord::Lost(FightTime());
}

// Only the offer closes after five seconds; the LevelFail panel stays until a revive or a scene
// change.
Routine FightController::RewardedAds() {
  SetActive(RewardPanal, true);
  co_await Wait(5);
  SetActive(RewardPanal, false);
}

// The reward is paid into the coins without being cleared, so the check of isComp is what keeps a
// second call from paying it again.
void FightController::LevelComp() {
  if (isComp || isFail) return;
  if (rules_.savesBeforePaying) Prefs::Save();
  Wallet::AddCoins(Wallet::reward());
  SetActive(LevelComplete, true);
  isComp = true;
  SetRadar(false);
  FightRecord::Won(FightTime());
}

// Undoes a loss in place, with the fight clock left running from its old start. The old offer must
// be stopped too: after a second loss 3 s into it, it would close the new panel after only 2 s.
void FightController::Revive() {
  isComp = false;
  isFail = false;
  FightSupplies::RestoreHealth();
  SetActive(Player, true);
  SetActive(RewardPanal, false);
  SetActive(LevelFail, false);
  SetRadar(true);
  LossWatch() = true;
  FightRecord::Revived();
  // The offer of this loss is over; a later loss gets its own five seconds.
  if (offer_) StopCoroutine(offer_);
  offer_ = {};
}

void FightController::RefillWeapons() {
  FightSupplies::RefillWeapons();
}

void FightController::GamePlayFun(std::string id) {
  // Passed to the record before the lookup, so an id without a method, or a revive that cannot be
  // paid, is reported as well.
  FightRecord::Button(id);
  static constexpr ButtonId<FightController> kButtons[] = {
      {"Menu", &FightController::ToMenu},
      {"Restart", &FightController::RestartFight},
      {"Next", &FightController::NextFight},
      {"Pause", &FightController::PauseFight},
      {"Resume", &FightController::ResumeFight},
      {"OK", &FightController::CloseBriefing},
      {"WatchAds", &FightController::WatchRewardedVideo},
      {"Coins", &FightController::ReviveForCoins},
      {"Dia", &FightController::ReviveForDiamonds},
      {"ApplyMedkit", &FightController::ApplyMedkit},
      {"WeaponRefill", &FightController::ApplyWeaponRefill},
  };
  // The call through a member pointer is still virtual, so "Next" reaches the NextFight of the
  // derived controller.
  if (const auto* button = FindButton(kButtons, id)) (this->*button->press)();
}

void FightController::ToMenu() {
  Scenes::Load(0);
}

void FightController::RestartFight() {
  Scenes::Load(Scenes::activeName());
}

void FightController::PauseFight() {
  SetActive(LevelPause, true);
  Time::SetTimeScale(kHeldTimeScale);
  PlayerControl::LetsGo = false;
  SetRadar(false);
}

void FightController::ResumeFight() {
  SetActive(LevelPause, false);
  Time::SetTimeScale(1);
  PlayerControl::LetsGo = true;
  SetRadar(true);
}

void FightController::CloseBriefing() {
  Time::SetTimeScale(1);
  SetActive(InstructionPanal, false);
  // The clock counts from this press, not from the scene's load: closed at 12 s, the briefing
  // leaves FightTime at 60 when the game time is 72.
  Starttime = static_cast<float>(Time::time());
  Starttimer = true;
  MissionStats::Start(Time::time());
  PlayerControl::LetsGo = true;
  if (rules_.briefingShowsRadar) SetRadar(true);
}

void FightController::WatchRewardedVideo() {
  if (AdsManager::Instance) AdsManager::Instance->showPrioritisedRewardedVideoAd();
}

// Paid from the reward earned in this fight, not from the saved coins, and includes full weapons;
// the diamond revive does not refill them.
void FightController::ReviveForCoins() {
  if (Wallet::reward() < kCoinRevivePrice) return;
  Wallet::AddReward(-kCoinRevivePrice);
  Revive();
  RefillWeapons();
}

void FightController::ReviveForDiamonds() {
  if (Wallet::diamonds() < kDiamondRevivePrice) return;
  Wallet::AddDiamonds(-kDiamondRevivePrice);
  Revive();
}

void FightController::ApplyMedkit() {
  FightSupplies::UseMedkit(medkitsText);
}

void FightController::ApplyWeaponRefill() {
  FightSupplies::UseRefill(weaponRefillText);
}

// Does nothing in a scene without a radar.
void FightController::SetRadar(bool show) {
  if (radarSys) radarSys->Show = show;
}

}  // namespace sky
