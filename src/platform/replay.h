#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/value.h"

namespace sky {

// Every fight a person plays is recorded as its inputs, from the moment its scene loads, so that
// it can be played again to the same end. A fight says when it starts, how it stands (won or
// lost, after how long), and what decided it beside the input: panel buttons, a pilot taking
// over. When a recording is being played back, the same calls are compared with what was
// recorded.
namespace Replay {

struct Fight {
  std::string kind;  // "mission", "boss" or "classic"
  int number = 0;
  std::string helicopter;
  Ref<SceneObject> gunship;  // where it is, checked every second
  // How long the fight has run, for one that ends undecided (the player left it).
  std::function<double()> seconds;
  // On playback: does what the run did between frames (a note such as "button OK" or
  // "pilot full"), as the fight's own buttons and pilots do it.
  std::function<void(const std::string& note)> act;
};

// The fight of the scene loaded last starts (call it as the scene starts).
void BeginFight(Fight fight);
// How the fight stands: "won" or "lost" after `seconds` of fight time, or "unfinished" again
// (a lost fight revived). The last one counts.
void Outcome(std::string_view outcome, double seconds);
// Something that decided the fight beside the input: "button Pause", "pilot human".
void Note(std::string_view note);
// A recording is being played back.
bool Playing();

// Class-wide values fights start from (the ammunition pools, the chosen mission), by name: the
// game state that owns them gives them when a scene loads and takes them back on playback.
// Returns true, so that the owner can register as it is loaded.
bool AddStartValues(std::function<Value::Map()> capture,
                    std::function<void(const Value::Map&)> restore);

}  // namespace Replay

}  // namespace sky
