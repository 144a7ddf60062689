/*
 * Takes a mission from scene start to outcome. Start picks the mission, prepares the scene and
 * connects the fight buttons and the recording. Update waits for the game to run, calls Begin,
 * then tests the gunship and periodically counts enemies until End sets won or lost, after which
 * it does nothing more. The mission number travels between scenes in GlobalEngine::currentScene,
 * which Start reads and corrects and PlayNext advances.
 */
#include "game/classic_gui/classic_mission.h"

#include "game/classic_gui/all_gui.h"
#include "game/classic_gui/classic_entry.h"
#include "game/mission/fight_supplies.h"
#include "game/player/player_control.h"
#include "game/state/fight_buttons.h"
#include "game/state/fight_record.h"
#include "game/state/global_engine.h"
#include "game/state/mission_stats.h"
#include "game/state/wallet.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace sky {
namespace {

AllGUI* Screens() {
  SceneObject* root = FindObject("UI Root");
  return root ? root->GetComponent<AllGUI>() : nullptr;
}

// Searches depth first, the root included; the first tagged object in child order is taken, and
// null leaves the gunship where the scene put it.
SceneObject* StartingPoint(SceneObject& root) {
  if (root.CompareTag("StartingPoint")) return &root;
  for (SceneObject* child : root.transform().children())
    if (SceneObject* found = StartingPoint(*child)) return found;
  return nullptr;
}

}  // namespace

int ClassicMission::CountEnemies(const SceneObject& root) {
  int count = 0;
  // Only objects at or below root count, so enemies placed elsewhere in the scene do not hold up
  // the win.
  for (std::string_view tag : {"Enemy", "AirEnemy"})
    for (SceneObject* o : FindObjectsWithTag(tag))
      if (o == &root || o->transform().IsChildOf(root)) ++count;
  return count;
}

void ClassicMission::Start() {
  ClassicEntry::reopen = true;  // "Menu" from here lands on the classic screens
  startFrame_ = Time::frameCount();
  int chosen = GlobalEngine::currentScene - firstMission;
  const bool chapterStart = !environment.empty() && Scenes::activeName() != environment;
  // With firstMission 4 and three missions, currentScene 6 gives index 2, while 7 gives 3, which
  // is out of range and falls back to index 0, mission 4.
  if (chapterStart || chosen < 0 || chosen >= static_cast<int>(missions.size())) chosen = 0;
  mission = firstMission + chosen;
  GlobalEngine::currentScene = mission;
  for (size_t i = 0; i < missions.size(); ++i)
    if (missions[i]) missions[i]->SetActive(static_cast<int>(i) == chosen);
  // An empty missions list still leaves chosen at 0, so the bound is checked before indexing;
  // active_ then stays null and Update never counts enemies.
  if (chosen < static_cast<int>(missions.size())) active_ = missions[static_cast<size_t>(chosen)].get();
  if (active_ && player)
    if (SceneObject* point = StartingPoint(*active_))
      player->transform().SetPositionAndRotation(point->transform().position(),
                                                 point->transform().rotation());
  if (briefing && chosen < static_cast<int>(titles.size()))
    briefing->text = titles[static_cast<size_t>(chosen)];
  Wallet::ClearReward();
  MissionStats::Reset();
  FightSupplies::Stock(medkitsText, weaponRefillText);
  // The callbacks are handed to code outside this object, so they hold a Ref and test it: once it
  // is null, a press does nothing and the fight time reads 0.
  const Ref<ClassicMission> self(this);
  const auto press = [self](const std::string& id) {
    if (self) self->Press(id);
  };
  FightButtons::Open(press);
  FightRecord::Begin("classic", mission, player, press,
                     [self] { return self ? self->FightTime() : 0.0; });
}

double ClassicMission::FightTime() const {
  return started ? Time::time() - startTime_ : 0.0;
}

// The mission's own ids are tried first; any other id goes to the classic screens, and is dropped
// when there are none.
void ClassicMission::Press(std::string id) {
  static constexpr ButtonId<ClassicMission> kButtons[] = {
      {"ApplyMedkit", &ClassicMission::ApplyMedkit},
      {"WeaponRefill", &ClassicMission::ApplyWeaponRefill},
      {"PlayNext", &ClassicMission::PlayNext},
  };
  // Each notes itself in the recording of the fight, as the screens' operations do.
  if (const auto* button = FindButton(kButtons, id))
    (this->*button->press)();
  else if (AllGUI* screens = Screens())
    screens->PressFightButton(id);
}

void ClassicMission::ApplyMedkit() {
  FightRecord::Button("ApplyMedkit");
  FightSupplies::UseMedkit(medkitsText);
}

void ClassicMission::ApplyWeaponRefill() {
  FightRecord::Button("WeaponRefill");
  FightSupplies::UseRefill(weaponRefillText);
}

void ClassicMission::Update() {
  if (won || lost) return;
  if (!started) {
    // Once every first-frame rule of the scene has run (the classic screens freeze it) and the
    // opening panel has set the game running.
    if (Time::frameCount() > startFrame_ && Time::timeScale() > 0) Begin();
    return;
  }
  // Tested before the enemy count, so a gunship lost in the same frame as the last enemy makes the
  // mission a loss.
  if (player && !player->activeInHierarchy()) {
    End(false);
    return;
  }
  if (Time::time() < nextCount_ || !active_) return;
  nextCount_ = Time::time() + checkPeriod;
  enemiesLeft = CountEnemies(*active_);
  if (enemiesLeft == 0) End(true);
}

void ClassicMission::Begin() {
  started = true;
  startTime_ = Time::time();
  PlayerControl::LetsGo = true;
  MissionStats::Start(Time::time());
  // The first count comes a full checkPeriod after the start: begun at 12.0 with a period of 1,
  // not before 13.0.
  nextCount_ = Time::time() + checkPeriod;
}

// Setting the flag makes Update return early from then on, so the outcome is recorded and
// announced once.
void ClassicMission::End(bool win) {
  (win ? won : lost) = true;
  if (win)
    FightRecord::Won(FightTime());
  else
    FightRecord::Lost(FightTime());
  AllGUI* screens = Screens();
  if (win) {
    if (screens) screens->MissionClear();
    return;
  }
  if (screens) screens->MissionFail();
  StartCoroutine(ShowFailPanel());
}

Routine ClassicMission::ShowFailPanel() {
  co_await Wait(failPanelDelay);
  if (failPanel) failPanel->SetActive(true);
  // The failed panel is up: the back key takes the player to the menu from here.
  if (AllGUI* screens = Screens()) screens->currentState = GameState::Fail;
}

void ClassicMission::PlayNext() {
  FightRecord::Button("PlayNext");
  Time::SetTimeScale(1);
  // After the last mission the main menu loads directly; reopen, set in Start, brings up the
  // classic screens there.
  if (mission >= AllGUI::kLastMission) {
    Scenes::Load("main menu");
    return;
  }
  GlobalEngine::currentScene = mission + 1;
  Scenes::Load("Loading");
}

void ClassicMission::Describe(TypeInfo<ClassicMission>& t) {
  t.Field("missions", &ClassicMission::missions)
      .Field("firstMission", &ClassicMission::firstMission)
      .Field("titles", &ClassicMission::titles)
      .Field("environment", &ClassicMission::environment)
      .Field("briefing", &ClassicMission::briefing)
      .Field("player", &ClassicMission::player)
      .Field("failPanel", &ClassicMission::failPanel)
      .Field("checkPeriod", &ClassicMission::checkPeriod)
      .Field("failPanelDelay", &ClassicMission::failPanelDelay)
      .Field("medkitsText", &ClassicMission::medkitsText)
      .Field("weaponRefillText", &ClassicMission::weaponRefillText)
      .Field("mission", &ClassicMission::mission)
      .Field("started", &ClassicMission::started)
      .Field("won", &ClassicMission::won)
      .Field("lost", &ClassicMission::lost)
      .Field("enemiesLeft", &ClassicMission::enemiesLeft)
      .Method("Press", &ClassicMission::Press)
      .Method("PlayNext", &ClassicMission::PlayNext);
}

}  // namespace sky
