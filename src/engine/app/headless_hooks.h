#pragma once

#include <functional>
#include <iostream>
#include <optional>
#include <string>

namespace sky {

class Runtime;

// What a headless run is given besides the command line.
struct HeadlessHooks {
  // Called once the runtime exists, before the scene list is read and the first scene loads:
  // add engine systems here (physics, the input that scripted sessions feed).
  std::function<void(Runtime&)> setup;
  // Asked once the first scene is in place, before its first frame: a reason refuses the run.
  // It is printed as one line, the run ends with exit code 2 and nothing is saved.
  std::function<std::optional<std::string>()> refuse;
  // Asked after each frame: true ends the run there, as if its frames were done (the game asked
  // to quit).
  std::function<bool()> stop;
  // When set, prints the run's one line in place of the scene summary, given the seconds of
  // wall time its frames took (a mission's outcome, say).
  std::function<void(std::ostream& out, double wallSeconds)> summary;
  // When set, the exit code of a run that played to its end without an error (a campaign with a
  // fight lost: 1, a replay that did not match: 1).
  std::function<int()> exitCode;
  // When set, asked before each frame for its real length (in place of 1/60 s); null ends the
  // run there, as if its frames were done (a recording played to its end).
  std::function<std::optional<float>()> frame;
  // The summary line or the session's report; errors.
  std::ostream* out = &std::cout;
  std::ostream* err = &std::cerr;
};

}  // namespace sky
