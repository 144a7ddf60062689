// The cost of one more enemy: the heaviest mission of the real game (the one whose template
// places the most units), headless, with its enemy units copied (in turn) 0, 10, 100 and 1,000
// times, the four runs side by side in each repetition. A unit's cost is the frame time it
// adds, (frame with N - frame with none) / N; the goal is that it stays the same from 10 to
// 1,000 (`ratio_1000_to_10` at most 1.5).
//   build/release/bench/skyfang_crowd_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>

#include <time.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <sstream>
#include <string>

#include "engine/app/app_options.h"
#include "engine/app/headless_app.h"
#include "engine/content/content_root.h"
#include "engine/core/runtime.h"
#include "engine/desktop/engine_services.h"
#include "game/damage/register_damage_types.h"
#include "game/enemies/register_enemy_types.h"
#include "game/frontend/main_menu_manager.h"
#include "game/frontend/register_frontend_types.h"
#include "game/mission/game_manager.h"
#include "game/mission/register_mission_types.h"
#include "game/player/register_player_types.h"
#include "game/presentation/register_presentation_types.h"
#include "game/state/register_state_types.h"
#include "platform/runtime.h"

namespace sky::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kSettle = 60;        // frames after the copies arrive, not measured
constexpr int kMeasured = 240;     // frames measured
constexpr float kSpacing = 40;     // metres between copies
constexpr float kAway = 900;       // metres from the gunship to the near edge of the crowd

// The game, built beside this program's folder; its content is found from there.
fs::path GameBinary() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "skyfang";
}

void RegisterEverything() {
  static bool done = [] {
    RegisterEngineTypes();
    RegisterStateTypes();
    RegisterPlayerTypes();
    RegisterMissionTypes();
    RegisterDamageTypes();
    RegisterEnemyTypes();
    RegisterFrontendTypes();
    RegisterPresentationTypes();
    return true;
  }();
  (void)done;
}

// The run's own processor time: the machine may be shared, and the game runs on one thread.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The mission whose template places the most units (mission_N.json, its "template" entries).
int HeaviestMission(const fs::path& executable) {
  std::string error;
  const auto content = LocateContentRoot("", executable, error);
  int best = 0, most = -1;
  for (int level = 0; content; ++level) {
    std::ifstream in(*content / "templates" / ("mission_" + std::to_string(level) + ".json"));
    if (!in) break;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    int units = 0;
    for (size_t at = text.find("\"template\""); at != std::string::npos;
         at = text.find("\"template\"", at + 1))
      ++units;
    if (units > most) {
      most = units;
      best = level;
    }
  }
  return best;
}

// Seconds per frame of the mission with `copies` more enemy units, or a negative number when
// the mission ended before the measure did.
double FrameSeconds(int level, int copies, const fs::path& data) {
  AppOptions options;
  options.headless = true;
  options.executable = GameBinary();
  options.dataDir = data.string();
  options.scene = "1";  // the mission scene
  options.frames = 1 << 20;
  HeadlessHooks hooks = HeadlessGameHooks(options);
  hooks.setup = [setup = hooks.setup, level](Runtime& runtime) {
    setup(runtime);
    MainMenuManager::Level_No = level;
  };
  int spawnedAt = -1;
  bool ended = false;
  double start = 0;
  double seconds = -1;
  hooks.stop = [&, stop = hooks.stop] {
    if (stop()) return true;
    GameManager* mission = GameManager::_inst.get();
    if (!mission) return false;
    if (mission->isComp || mission->isFail) return ended = true;
    if (!mission->Starttimer) {
      mission->GamePlayFun("OK");
      return false;
    }
    const int frame = Time::frameCount();
    if (spawnedAt < 0) {
      std::vector<SceneObject*> originals = FindObjectsWithTag("AirEnemy");
      for (SceneObject* o : FindObjectsWithTag("Enemy")) originals.push_back(o);
      SceneObject* player = mission->Player.get();
      if (originals.empty() || !player) return ended = true;
      const Vec3 centre = player->transform().position();
      const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(copies))));
      for (int i = 0; i < copies; ++i) {
        const SceneObject& original = *originals[static_cast<size_t>(i) % originals.size()];
        // Air units a little above the gunship, the others at their own height.
        const float y = original.CompareTag("AirEnemy")
                            ? centre.y + 20.0f + static_cast<float>(i % 3) * 10.0f
                            : original.transform().position().y;
        const Vec3 at{centre.x + (static_cast<float>(i % side) - side * 0.5f) * kSpacing, y,
                      centre.z + kAway + static_cast<float>(i / side) * kSpacing};
        Instantiate(original, at, Quat::Euler({0, 180, 0}));
      }
      spawnedAt = frame;
    } else if (frame == spawnedAt + kSettle) {
      start = CpuSeconds();
    } else if (frame == spawnedAt + kSettle + kMeasured) {
      seconds = (CpuSeconds() - start) / kMeasured;
      return true;
    }
    return false;
  };
  std::ostringstream sink;
  hooks.out = &sink;
  hooks.err = &sink;
  RunHeadless(options, hooks);
  return ended ? -1 : seconds;
}

void BM_CrowdOfEnemyUnits(benchmark::State& state) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  RegisterEverything();
  char pattern[] = "/tmp/sky-crowd-XXXXXX";
  const char* data = mkdtemp(pattern);
  if (!data) {
    state.SkipWithError("no scratch folder for the saved progress");
    return;
  }
  constexpr int kCounts[] = {10, 100, 1000};
  double perUnit[3] = {};
  double none = 0;
  const int level = HeaviestMission(GameBinary());
  for (auto _ : state) {
    none = FrameSeconds(level, 0, data);
    for (int i = 0; i < 3; ++i) {
      const double with = FrameSeconds(level, kCounts[i], data);
      if (none < 0 || with < 0) {
        state.SkipWithError("the mission ended before the measure did");
        break;
      }
      perUnit[i] = (with - none) / kCounts[i];
    }
  }
  fs::remove_all(data);
  state.counters["mission"] = level;
  state.counters["frame_us_none"] = none * 1e6;
  state.counters["unit_us_10"] = perUnit[0] * 1e6;
  state.counters["unit_us_100"] = perUnit[1] * 1e6;
  state.counters["unit_us_1000"] = perUnit[2] * 1e6;
  state.counters["ratio_1000_to_10"] = perUnit[0] > 0 ? perUnit[2] / perUnit[0] : 0;
}
BENCHMARK(BM_CrowdOfEnemyUnits)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                          return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
      return *std::max_element(v.begin(), v.end());
    });

}  // namespace
}  // namespace sky::bench
