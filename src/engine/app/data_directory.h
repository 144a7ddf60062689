#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sky {

// The folder of the player's saved progress: `flag` (--data-dir) when given, else
// $XDG_DATA_HOME/skyfang, else ~/.local/share/skyfang.
std::optional<std::filesystem::path> DataDirectory(const std::string& flag, std::string& error);

}  // namespace sky
