// Skyfang: every engine module and game subsystem meet here. The command line picks the desktop
// game or the headless run; both load the same content with the same types.
#include <cstdio>
#include <memory>

#include "engine/app/command_line.h"
#include "engine/app/data_directory.h"
#include "engine/app/headless_app.h"
#include "engine/app/replay_run.h"
#include "engine/base/stop_signals.h"
#include "engine/desktop/desktop_app.h"
#include "engine/desktop/engine_services.h"
#include "engine/prefs/prefs_store.h"
#include "game/classic_gui/classic_run.h"
#include "game/classic_gui/register_classic_types.h"
#include "game/damage/register_damage_types.h"
#include "game/enemies/register_enemy_types.h"
#include "game/frontend/register_frontend_types.h"
#include "game/mission/campaign_run.h"
#include "game/mission/mission_run.h"
#include "game/mission/register_mission_types.h"
#include "game/player/register_player_types.h"
#include "game/presentation/register_presentation_types.h"
#include "game/state/class_state.h"
#include "game/state/register_state_types.h"

namespace {

void RegisterGameTypes() {
  sky::RegisterStateTypes();
  sky::RegisterPlayerTypes();
  sky::RegisterMissionTypes();
  sky::RegisterDamageTypes();
  sky::RegisterEnemyTypes();
  sky::RegisterFrontendTypes();
  sky::RegisterClassicTypes();
  sky::RegisterPresentationTypes();
}

// `--level N` or `--boss N` `[--autopilot [human]]`: the mission run's hooks around the headless
// game's.
sky::HeadlessHooks MissionHooks(const sky::AppOptions& options, sky::HeadlessHooks hooks) {
  const bool boss = options.boss.has_value();
  const sky::MissionRun run(boss ? *options.boss : *options.level, options.autopilot,
                            options.autopilotMode == "human", boss);
  hooks.setup = [setup = hooks.setup, run](sky::Runtime& runtime) {
    if (setup) setup(runtime);
    run.Choose();
  };
  hooks.refuse = [run] { return run.Refusal(); };
  hooks.stop = [stop = hooks.stop, run] { return (stop && stop()) || run.Over(); };
  hooks.summary = [run](std::ostream& out, double wall) { out << run.Summary(wall) << '\n'; };
  return hooks;
}

// `--campaign [--autopilot [human]]`: every fight in order, one line each, then the totals.
sky::HeadlessHooks CampaignHooks(const sky::AppOptions& options, sky::HeadlessHooks hooks) {
  auto run = std::make_shared<sky::CampaignRun>(options.autopilotMode == "human",
                                                options.seed.value_or(1), *hooks.out);
  hooks.stop = [stop = hooks.stop, run] { return (stop && stop()) || run->Over(); };
  hooks.summary = [run](std::ostream& out, double wall) { out << run->Summary(wall) << '\n'; };
  hooks.exitCode = [run] { return run->AllWon() ? 0 : 1; };
  return hooks;
}

// `--classic N [--autopilot [human]]`: the classic run's steps after the headless game's frames.
sky::HeadlessHooks ClassicHooks(const sky::AppOptions& options, sky::HeadlessHooks hooks) {
  const sky::ClassicRun run(*options.classic, options.autopilot, options.autopilotMode == "human");
  hooks.stop = [stop = hooks.stop, run] { return (stop && stop()) || run.Over(); };
  hooks.summary = [run](std::ostream& out, double wall) { out << run.Summary(wall) << '\n'; };
  return hooks;
}

// The classic mission asked for is open in the saved progress of the data folder. Only read:
// a refused run leaves the folder as it was.
bool ClassicMissionOpen(const sky::AppOptions& options) {
  std::string error;
  const auto dataDir = sky::DataDirectory(options.dataDir, error);
  if (!dataDir) {
    std::fprintf(stderr, "skyfang: %s\n", error.c_str());
    return false;
  }
  sky::PrefsStore saved(*dataDir / "prefs.json");
  saved.Load();
  const int maxLevel = saved.GetInt("MaxLevel", 1);
  if (sky::ClassicRun::Open(*options.classic, maxLevel)) return true;
  std::fprintf(stderr,
               "skyfang: classic mission %d is still locked; the saved progress has opened "
               "missions 1 to %d\n",
               *options.classic, maxLevel < 1 ? 1 : maxLevel);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  sky::AppOptions options;
  if (auto exitCode = sky::ParseCommandLine(argc, argv, options)) return *exitCode;
  sky::StopSignals::Install();
  sky::RegisterEngineTypes();
  RegisterGameTypes();
  sky::ClassState::Reset();
  if (options.headless && !options.replay.empty())
    return sky::RunReplays(options, &sky::HeadlessGameHooks);
  if (options.headless && (options.level || options.boss))
    return sky::RunHeadless(options, MissionHooks(options, sky::HeadlessGameHooks(options)));
  if (options.headless && options.classic) {
    if (!ClassicMissionOpen(options)) return 2;
    return sky::RunHeadless(options, ClassicHooks(options, sky::HeadlessGameHooks(options)));
  }
  if (options.headless && options.campaign)
    return sky::RunHeadless(options, CampaignHooks(options, sky::HeadlessGameHooks(options)));
  if (options.headless) return sky::RunHeadless(options, sky::HeadlessGameHooks(options));
  return sky::DesktopApp(options).Run();
}
