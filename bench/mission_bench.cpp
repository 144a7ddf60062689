#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace sky::bench {
namespace {

namespace fs = std::filesystem;

// The game itself, built beside this program's folder.
fs::path GameBinary() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "skyfang";
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Mission 0 flown by the autopilot in the game's headless mission run, on one core, as fast as
// it goes. The run measures its own frames, so the figure leaves out start-up and loading:
// `realtime` is simulated seconds per wall second (the goal is at least 200). The game finds
// its content as it always does ($SKYFANG_CONTENT, beside it, or the source tree).
void BM_MissionZeroByAutopilot(benchmark::State& state) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);  // the game inherits it

  char pattern[] = "/tmp/sky-bench-XXXXXX";
  const char* data = mkdtemp(pattern);
  if (!data) {
    state.SkipWithError("no scratch folder for the saved progress");
    return;
  }
  const std::string command = Quoted(GameBinary().string()) +
                              " --headless --level 0 --autopilot --data-dir " + Quoted(data) +
                              " 2>/dev/null";
  double simulated = 0, wall = 0, played = 0;
  for (auto _ : state) {
    FILE* game = popen(command.c_str(), "r");
    char line[512] = {};
    const bool read = game && std::fgets(line, sizeof line, game);
    if (game) pclose(game);
    char outcome[32] = {};
    int reward = 0;
    double p = 0, s = 0, w = 0;
    if (!read ||
        std::sscanf(line, "mission 0 %31s after %lf s, Reward %d (%lf s simulated, %lf s wall)",
                    outcome, &p, &reward, &s, &w) != 5) {
      state.SkipWithError(("the mission run said: " + std::string(line)).c_str());
      break;
    }
    if (std::string(outcome) != "won") {
      state.SkipWithError(("the autopilot did not win: " + std::string(line)).c_str());
      break;
    }
    state.SetIterationTime(w);
    simulated += s;
    wall += w;
    played += p;
  }
  fs::remove_all(data);
  if (wall > 0) {
    state.counters["realtime"] = simulated / wall;
    state.counters["mission_s"] = benchmark::Counter(played, benchmark::Counter::kAvgIterations);
  }
}
BENCHMARK(BM_MissionZeroByAutopilot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sky::bench
