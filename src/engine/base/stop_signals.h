#pragma once

#include <string>

namespace sky {

// The signals that ask a run to end: SIGTERM (a service manager, `kill`), SIGINT (Ctrl+C) and
// SIGHUP (the terminal went away). Once installed they no longer kill the program; the frame
// loops see them after the frame and end as the game's own quit does, saving progress and
// settings on the way out.
namespace StopSignals {
void Install();
// The signal that asked to stop, or 0.
int received();
// "SIGTERM" for a signal number.
std::string Name(int signal);
}  // namespace StopSignals

}  // namespace sky
