#pragma once

#include <functional>

#include "engine/app/app_options.h"
#include "engine/app/headless_hooks.h"

namespace sky {

// The headless run of a game's systems for some options (the desktop's play systems, say).
using GameHooks = std::function<HeadlessHooks(const AppOptions&)>;

// `--headless --replay FILE`: plays the recorded fight from its start to its end against a
// scratch data folder (saved progress is never touched) and prints one line: the recorded
// outcome and time, the replayed ones, and whether they match. Returns 0 on a match, 1 on a
// mismatch (the line names the first difference: a checkpoint, a note, the outcome), 2 when the
// file cannot be read or the content it was recorded on has changed. With `rerecord`, the
// input is played on today's content and the fight played is recorded again beside the file
// (0 once it is written, whether it still matches or not, as the line says). A folder plays each recording in it in
// `options.jobs` processes at once, one line each in the files' order, then a total; it
// returns the highest code of them.
int RunReplays(const AppOptions& options, const GameHooks& game);

}  // namespace sky
