#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sky {

// The folder of the player's saved progress: `flag` (--data-dir) when given, else
// $XDG_DATA_HOME/skyfang, else ~/.local/share/skyfang.
std::optional<std::filesystem::path> DataDirectory(const std::string& flag, std::string& error);

// The folder of the player's settings (settings.json, ads.json): the data folder `data` when
// `flag` (--data-dir) is given, so that a run with its own folder keeps everything there; else
// $XDG_CONFIG_HOME/skyfang, else ~/.config/skyfang; else (no home at all) the data folder.
std::filesystem::path ConfigDirectory(const std::string& flag, const std::filesystem::path& data);

// Where the settings file `name` is kept: in `config`. One that an older game left in `data`
// moves there the first time (a file already in `config` wins and the old one stays where it
// is); if it cannot be moved, it goes on being used where it lies, so nothing is lost.
std::filesystem::path SettingsFile(const std::filesystem::path& config,
                                   const std::filesystem::path& data, const std::string& name);

}  // namespace sky
