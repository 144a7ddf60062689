#pragma once

#include "engine/app/app_options.h"
#include "engine/app/headless_hooks.h"

namespace sky {

// Runs a scene without window, graphics or sound at a fixed 1/60 s per frame, or plays a
// scripted session against it, then saves the player's progress. Prints one summary line (or
// the session's JSON report) and returns 0; returns 1 after printing the error of a refused
// scene, script or step.
int RunHeadless(const AppOptions& options, const HeadlessHooks& hooks = {});

}  // namespace sky
