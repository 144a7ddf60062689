#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace sky::bench {
namespace {

namespace fs = std::filesystem;

fs::path Game() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "skyfang";
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Processor seconds the finished child processes have used so far.
double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Flat-top flown toward the carrier by the autopilot with its guns off, so that the carrier's
// three jets take off and stay in the air, hunting the gunship: a session of `seconds` of game
// time. Returns the wall seconds the whole run took, or a negative number when it failed.
double Session(const fs::path& data, int seconds) {
  const fs::path script = data / "session.json";
  const std::string jet = "Missions/Flat-top/Carrier group/Deck 1/f16a_carrier";
  std::ofstream(script) << R"({"scene": 0, "frames": )" << seconds * 60 << R"(, "steps": [
    {"frame": 3, "call": "MainMenuManager", "method": "LevelFunc", "arg": 7},
    {"frame": 4, "call": "MainMenuManager", "method": "LateInvoke"},
    {"frame": 12, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
    {"frame": 13, "set": "Player", "component": "Autopilot", "field": "guns", "value": false},
    {"frame": 13, "set": "Player", "component": "Autopilot", "field": "retargetTime",
     "value": 100000},
    {"frame": 13, "call": "Player", "component": "Autopilot", "method": "Engage"},
    {"frame": 30, "set": "Player", "component": "Autopilot", "field": "target", "value": ")"
                        << jet << R"("}],
    "print": {"fields": [")"
                        << jet << R"(:AIController.enabled"]}})";
  const std::string command = Quote(Game().string()) + " --headless --script " +
                              Quote(script.string()) + " --data-dir " + Quote(data.string()) +
                              " 2>/dev/null";
  const auto start = std::chrono::steady_clock::now();
  FILE* game = popen(command.c_str(), "r");
  char line[4096] = {};
  const bool read = game && std::fgets(line, sizeof line, game);
  const int status = game ? pclose(game) : -1;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return read && status == 0 ? wall : -1;
}

// The cost of the fight with the carrier's three jets in the air: the first minute of Flat-top
// takes the gunship to the carrier and the jets off its deck; the two minutes after it are
// timed, as the difference between a three-minute and a one-minute session, so start-up and
// loading drop out. `realtime` is simulated seconds per wall second on one core (the goal is
// at least 400); `cpu_realtime` is the same per processor second of the game, which a machine
// busy with other work does not lower.
void BM_ThreeJetsInTheAir(benchmark::State& state) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);  // the game inherits it

  char pattern[] = "/tmp/sky-bench-jets-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) {
    state.SkipWithError("no scratch folder for the saved progress");
    return;
  }
  const fs::path data = made;
  constexpr int kLead = 60, kTimed = 120;
  double simulated = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    const double cpu0 = ChildCpuSeconds();
    const double lead = Session(data, kLead);
    const double cpu1 = ChildCpuSeconds();
    const double whole = Session(data, kLead + kTimed);
    cpu += (ChildCpuSeconds() - cpu1) - (cpu1 - cpu0);
    if (lead < 0 || whole < 0 || whole <= lead) {
      state.SkipWithError("the Flat-top session failed");
      break;
    }
    state.SetIterationTime(whole - lead);
    simulated += kTimed;
    wall += whole - lead;
  }
  fs::remove_all(data);
  if (wall > 0) state.counters["realtime"] = simulated / wall;
  if (cpu > 0) state.counters["cpu_realtime"] = simulated / cpu;
}
BENCHMARK(BM_ThreeJetsInTheAir)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sky::bench
