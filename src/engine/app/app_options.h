#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sky {

// What the command line asks for.
struct AppOptions {
  bool headless = false;
  std::string scene;  // a name or a build index; empty: the script's or none
  std::optional<int> frames;
  std::optional<uint64_t> seed;
  std::string dataDir;     // empty: $XDG_DATA_HOME/skyfang or ~/.local/share/skyfang
  std::string contentDir;  // empty: $SKYFANG_CONTENT, beside the executable, the source tree
  std::string script;      // a scripted session to play (headless, or with --screenshot)
  std::string screenshot;  // desktop: save the last of --frames frames as this PNG file, then quit
  int captureWidth = 1280, captureHeight = 720;  // with --screenshot: the window's size
  std::optional<int> level;  // headless: play this mission of the mission scene to its end
  std::optional<int> boss;   // headless: play this boss fight of the boss-fight scene to its end
  std::optional<int> classic;  // headless: play this classic mission through its briefing
  // Headless: play every mission and then every boss fight in order from the main menu, from an
  // empty data folder.
  bool campaign = false;
  // With --level, --boss, --campaign or --classic: the autopilot flies and fights.
  bool autopilot = false;
  // Which autopilot: "full" (quick, knows where everything is) or "human" (a person's limits).
  std::string autopilotMode;
  // A recorded fight (or, headless, a folder of them) to play back; headless, `rerecord` plays
  // its input on today's content and records the fight again beside it.
  std::string replay;
  bool rerecord = false;
  int jobs = 1;  // headless, a folder: replays played at once, one process each
  std::filesystem::path executable;
};

}  // namespace sky
