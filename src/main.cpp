// Skyfang: every engine module and game subsystem meet here. The command line picks the desktop
// game or the headless run; both load the same content with the same types.
#include <cstdio>

#include "engine/app/command_line.h"
#include "engine/app/headless_app.h"
#include "engine/desktop/desktop_app.h"
#include "engine/desktop/engine_services.h"
#include "game/damage/register_damage_types.h"
#include "game/enemies/register_enemy_types.h"
#include "game/frontend/main_menu_manager.h"
#include "game/frontend/register_frontend_types.h"
#include "game/mission/game_manager.h"
#include "game/mission/register_mission_types.h"
#include "game/player/autopilot.h"
#include "game/player/human_pilot.h"
#include "game/player/register_player_types.h"
#include "game/presentation/register_presentation_types.h"
#include "game/state/mission_stats.h"
#include "game/state/prefs_keys.h"
#include "game/state/register_state_types.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace {

void RegisterGameTypes() {
  sky::RegisterStateTypes();
  sky::RegisterPlayerTypes();
  sky::RegisterMissionTypes();
  sky::RegisterDamageTypes();
  sky::RegisterEnemyTypes();
  sky::RegisterFrontendTypes();
  sky::RegisterPresentationTypes();
}

// `--level N`: mission N of the mission scene, its briefing closed with "OK" as a player closes
// it, flown by the gunship's autopilot with `--autopilot`, until it is won or lost. One line
// tells how it ended, after how much mission time, and the kill rewards earned.
sky::HeadlessHooks MissionRun(const sky::AppOptions& options, sky::HeadlessHooks hooks) {
  const int level = *options.level;
  const bool autopilot = options.autopilot;
  const bool human = options.autopilotMode == "human";
  hooks.setup = [setup = hooks.setup, level](sky::Runtime& runtime) {
    if (setup) setup(runtime);
    sky::MainMenuManager::Level_No = level;
  };
  hooks.stop = [stop = hooks.stop, autopilot, human] {
    if (stop && stop()) return true;
    sky::GameManager* mission = sky::GameManager::_inst.get();
    if (!mission) return false;
    if (!mission->Starttimer && !mission->isComp && !mission->isFail) {
      mission->GamePlayFun("OK");
      if (autopilot && mission->Player) {
        if (!human)
          if (auto* pilot = mission->Player->GetComponent<sky::Autopilot>()) pilot->Engage();
        if (human)
          if (auto* pilot = mission->Player->GetComponent<sky::HumanPilot>()) pilot->Engage();
      }
    }
    return mission->isComp || mission->isFail;
  };
  hooks.summary = [level](std::ostream& out, double wall) {
    const sky::GameManager* mission = sky::GameManager::_inst.get();
    const char* outcome = !mission          ? "not found"
                          : mission->isComp ? "won"
                          : mission->isFail ? "lost"
                                            : "unfinished";
    const double played =
        mission && mission->Starttimer ? sky::Time::time() - mission->Starttime : 0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "mission %d %s after %.1f s, Reward %d (%.1f s simulated, %.3f s wall)", level,
                  outcome, played, sky::Prefs::GetInt(sky::keys::Reward), sky::Time::time(), wall);
    out << line << '\n';
    // The counters the result panel shows, on a line of their own.
    out << "  " << sky::MissionStats::Summary() << '\n';
  };
  return hooks;
}

}  // namespace

int main(int argc, char** argv) {
  sky::AppOptions options;
  if (auto exitCode = sky::ParseCommandLine(argc, argv, options)) return *exitCode;
  sky::RegisterEngineTypes();
  RegisterGameTypes();
  if (options.headless && options.level)
    return sky::RunHeadless(options, MissionRun(options, sky::HeadlessGameHooks(options)));
  if (options.headless) return sky::RunHeadless(options, sky::HeadlessGameHooks(options));
  return sky::DesktopApp(options).Run();
}
