#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sky {

enum class LogLevel { Info, Warning, Error };

// The game's log. Lines go to stderr unless a sink is installed (tests capture them that way).
void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Installs a sink and returns the previous one; an empty sink restores stderr.
LogSink SetLogSink(LogSink sink);

}  // namespace sky
