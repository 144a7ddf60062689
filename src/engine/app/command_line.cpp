/*
 * Turns the program's arguments into an AppOptions and refuses combinations that cannot run
 * together. CLI11 first writes the parsed values straight into the options and rejects single bad
 * ones; the checks after it look at how the options combine, explain a refusal on stderr and
 * return 2. Order matters: --rerecord is folded into the replay options before the replay checks,
 * and the default scene and frame count are filled in after them, since those checks take a filled
 * scene as one the user gave. After a refusal the options may be partly filled.
 */
#include "engine/app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

namespace sky {
namespace {

// These build indexes are handed on as text in options.scene. The help texts of --level and --boss
// repeat 1 and 2 by hand and must change with them.
constexpr int kMenuScene = 0;
constexpr int kMissionScene = 1;
constexpr int kBossScene = 2;
constexpr int kMissionFrames = 30 * 60 * 60;  // half an hour at 60 frames a second
constexpr int kClassicMissions = 30;

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options) {
  CLI::App app("Skyfang, a helicopter-gunship combat game", "skyfang");
  app.add_flag("--headless", options.headless, "run without window, graphics or sound");
  app.add_option("--scene", options.scene, "the scene to start: a name or a build index");
  app.add_option("--frames", options.frames,
                 "how many frames to run (headless: of 1/60 s each), then quit")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  app.add_option("--seed", options.seed, "seed of the game's random numbers");
  app.add_option("--data-dir", options.dataDir,
                 "folder of the saved progress, the settings and screenshots");
  app.add_option("--content", options.contentDir, "the content folder");
  app.add_option("--script", options.script,
                 "a scripted session to play (headless, or in a window with --screenshot)")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", options.screenshot,
                 "save the last frame as a PNG file and quit (with --frames N: the Nth)");
  std::string size;
  app.add_option("--size", size, "with --screenshot: the window's size, WIDTHxHEIGHT (1280x720)");
  app.add_option("--level", options.level,
                 "headless: play this mission of the mission scene (build index 1) to its end")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--boss", options.boss,
                 "headless: play this boss fight of the boss-fight scene (build index 2) to its end")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--campaign", options.campaign,
               "headless: play the twenty missions and the boss fights in order, from the main "
               "menu through the game's own buttons, with an empty --data-dir");
  app.add_option("--classic", options.classic,
                 "headless: play this classic mission (1 to 30) from the main menu through its "
                 "briefing to its end; a mission the saved progress has not opened is refused");
  // The value may be left out: the mode then stays empty and becomes "full" below, while the
  // option's count tells a bare --autopilot from none at all.
  app.add_option("--autopilot", options.autopilotMode,
                 "with --level, --boss, --campaign or --classic: the gunship's autopilot flies and fights the mission; \"human\" "
                 "flies it with a person's eyes, reactions and keyboard")
      ->expected(0, 1);
  app.add_option("--replay", options.replay,
                 "play a recorded fight back (headless: one line, exit 0 on a match, 1 on a "
                 "mismatch, 2 when it cannot be played); headless, a folder plays every one")
      ->check(CLI::ExistingPath);
  std::string rerecord;
  app.add_option("--rerecord", rerecord,
                 "headless: play a recording's input on today's content and record the fight "
                 "again beside it")
      ->check(CLI::ExistingFile);
  app.add_option("--jobs", options.jobs, "with --replay FOLDER: how many replays play at once")
      ->check(CLI::Range(1, 256));
  // CLI11 reports --help by throwing too; exit() prints the help and gives 0, or prints the error
  // and gives a nonzero code.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  options.autopilot = app.count("--autopilot") > 0;
  // From here on a rerecording is a replay with a flag set, so the replay checks cover both. The
  // test for --replay comes first because the assignment overwrites its path.
  if (!rerecord.empty()) {
    if (!options.replay.empty()) {
      std::fprintf(stderr, "skyfang: --rerecord FILE plays FILE; it cannot go with --replay\n");
      return 2;
    }
    options.replay = rerecord;
    options.rerecord = true;
  }
  if (!options.replay.empty()) {
    // The first clash in this order is the one named: --level with --campaign reports --level. The
    // optionals are tested for being set, so --level 0 counts as given. --frames clashes only in a
    // headless run.
    const char* clash = options.level                        ? "--level"
                        : options.boss                       ? "--boss"
                        : options.campaign                   ? "--campaign"
                        : !options.script.empty()            ? "--script"
                        : !options.scene.empty()             ? "--scene"
                        : options.frames && options.headless ? "--frames"
                                                             : nullptr;
    if (clash) {
      std::fprintf(stderr, "skyfang: a replay plays its own fight; it cannot go with %s\n", clash);
      return 2;
    }
    std::error_code folder;
    if (options.rerecord && !options.headless) {
      std::fprintf(stderr, "skyfang: --rerecord needs --headless\n");
      return 2;
    }
    if (!options.headless && std::filesystem::is_directory(options.replay, folder)) {
      std::fprintf(stderr, "skyfang: a folder of replays plays headless; add --headless\n");
      return 2;
    }
  }
  // The parser's count is asked because options.jobs is a plain number that cannot tell whether
  // the option was given. A rerecording replays a single file, so --jobs is refused there too.
  if (app.count("--jobs") > 0 &&
      (options.replay.empty() || !std::filesystem::is_directory(options.replay))) {
    std::fprintf(stderr, "skyfang: --jobs plays a folder of replays; it needs --replay FOLDER\n");
    return 2;
  }
  if (options.autopilot && options.autopilotMode.empty()) options.autopilotMode = "full";
  if (options.autopilot && options.autopilotMode != "full" && options.autopilotMode != "human") {
    std::fprintf(stderr, "skyfang: --autopilot is \"full\" or \"human\", not \"%s\"\n",
                 options.autopilotMode.c_str());
    return 2;
  }
  if (!options.script.empty() && !options.headless && options.screenshot.empty()) {
    std::fprintf(stderr, "skyfang: --script needs --headless or --screenshot\n");
    return 2;
  }
  if (!options.screenshot.empty() && options.headless) {
    std::fprintf(stderr, "skyfang: --screenshot draws in a window; it cannot go with --headless\n");
    return 2;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly three conversions must succeed. "1280x720" gives 1280, 'x' and 720, so 3;
    // "1280x720p" also fills `extra` and gives 4, and "1280x" stops at 2, so both are refused.
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 320 ||
        h < 240 || w > 7680 || h > 4320) {
      std::fprintf(stderr,
                   "skyfang: --size is WIDTHxHEIGHT, from 320x240 to 7680x4320, not \"%s\"\n",
                   size.c_str());
      return 2;
    }
    if (options.screenshot.empty()) {
      std::fprintf(stderr, "skyfang: --size is the size of a --screenshot run\n");
      return 2;
    }
    options.captureWidth = w;
    options.captureHeight = h;
  }
  // Counts which of the four are set, not their values, so mission 0 is a run like any other. The
  // name in `run` is used only when the count is exactly 1.
  const int runs = (options.level ? 1 : 0) + (options.boss ? 1 : 0) + (options.campaign ? 1 : 0) +
                   (options.classic ? 1 : 0);
  const char* run = options.level      ? "--level"
                    : options.boss     ? "--boss"
                    : options.campaign ? "--campaign"
                                       : "--classic";
  if (runs > 1) {
    std::fprintf(stderr,
                 "skyfang: --level, --boss, --campaign and --classic each play on their own\n");
    return 2;
  }
  if (runs && !options.headless) {
    std::fprintf(stderr, "skyfang: %s needs --headless\n", run);
    return 2;
  }
  if (runs && !options.script.empty()) {
    std::fprintf(stderr, "skyfang: %s plays a fight; it cannot go with --script\n", run);
    return 2;
  }
  if (options.classic && (*options.classic < 1 || *options.classic > kClassicMissions)) {
    std::fprintf(stderr, "skyfang: --classic is a classic mission from 1 to %d\n", kClassicMissions);
    return 2;
  }
  if (options.autopilot && !runs) {
    std::fprintf(stderr, "skyfang: --autopilot flies a mission; it needs --level N or --classic N\n");
    return 2;
  }
  if (options.campaign) {
    // The campaign starts as a new player does; it never plays over someone's progress.
    if (options.dataDir.empty()) {
      std::fprintf(stderr, "skyfang: --campaign needs --data-dir EMPTY, a new or empty folder\n");
      return 2;
    }
    std::error_code empty;
    // A folder that does not exist yet passes. One that exists but cannot be read is refused,
    // because is_empty gives false on an error.
    if (std::filesystem::exists(options.dataDir, empty) &&
        !std::filesystem::is_empty(options.dataDir, empty)) {
      std::fprintf(stderr,
                   "skyfang: --campaign starts from an empty data folder; %s is not empty\n",
                   options.dataDir.c_str());
      return 2;
    }
  }
  // A given --scene or --frames is kept. Otherwise --level starts scene 1, --boss scene 2, and
  // --campaign and --classic the menu, scene 0. The bound is 108,000 frames for a single fight and
  // 25 times that, 2,700,000, for the campaign.
  if (runs) {
    if (options.scene.empty())
      options.scene = std::to_string(options.level  ? kMissionScene
                                     : options.boss ? kBossScene
                                                    : kMenuScene);
    // A fight ends when it is won or lost; this only bounds one that nobody flies.
    if (!options.frames) options.frames = options.campaign ? 25 * kMissionFrames : kMissionFrames;
  }
  std::error_code ec;
  // On Linux this link names the running binary whatever the current folder is. The path is used
  // to locate the content folder and to start the child processes of a folder replay; argv[0]
  // stands in when the link cannot be read.
  options.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec && argc > 0) options.executable = std::filesystem::absolute(argv[0], ec);
  return std::nullopt;
}

}  // namespace sky
