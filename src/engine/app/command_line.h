#pragma once

#include <optional>

#include "engine/app/app_options.h"

namespace sky {

// Reads the command line into `options`. Returns the exit code when the program should stop
// right away (--help, or a malformed command line, which has been explained on stderr).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options);

}  // namespace sky
