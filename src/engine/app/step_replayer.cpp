/*
 * Before each update, the notes held by the frame being played are parsed back into session steps
 * and fired at the runtime in their stored order. A step that fails is reported as a mismatch and
 * the loop carries on with the next.
 */
#include "engine/app/step_replayer.h"

#include <exception>
#include <optional>
#include <string>

#include "engine/app/script_player.h"
#include "engine/app/session_script.h"
#include "engine/replay/replay_system.h"

namespace sky {

void StepReplayer::BeforeUpdate() {
  const ReplayFrame* frame = replay_.frameBeingPlayed();
  if (!frame) return;
  for (const std::string& note : frame->during) {
    const std::optional<Json> json = ScriptPlayer::Noted(note);
    if (!json) continue;
    // Noted again, so that the frame's notes compare as recorded.
    replay_.Note(note);
    std::string error;
    try {
      const SessionScript::Step step = SessionScript::ParseStep(*json, "the recorded step");
      // Fire hands back its error while ParseStep throws, so both ways of failing end up in one
      // string.
      if (auto e = ScriptPlayer::Fire(step, runtime_, templates_)) error = *e;
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!error.empty())
      replay_.Mismatch("frame " + std::to_string(replay_.framesPlayed()) + ", whose step " +
                       json->dump() + " cannot be done again: " + error);
  }
}

}  // namespace sky
