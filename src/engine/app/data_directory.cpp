/*
 * Decides where progress and settings are kept. A folder given on the command line wins, then the
 * XDG variable, then a path under $HOME. SettingsFile works on the two folders the other functions
 * choose and moves a settings file from the data folder to the config folder when needed.
 */
#include "engine/app/data_directory.h"

#include <cstdlib>
#include <system_error>

#include "platform/log.h"

namespace sky {

std::optional<std::filesystem::path> DataDirectory(const std::string& flag, std::string& error) {
  if (!flag.empty()) return std::filesystem::path(flag);
  // The base directory specification ignores relative values.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "skyfang";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "skyfang";
  // `error` is written only on this path; an earlier return leaves it untouched.
  error = "no folder for saved progress: neither $XDG_DATA_HOME nor $HOME is set; give --data-dir";
  return std::nullopt;
}

std::filesystem::path ConfigDirectory(const std::string& flag, const std::filesystem::path& data) {
  if (!flag.empty()) return data;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "skyfang";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / "skyfang";
  return data;
}

std::filesystem::path SettingsFile(const std::filesystem::path& config,
                                   const std::filesystem::path& data, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path now = config / name;
  const fs::path old = data / name;
  std::error_code ec;
  // Equal folders, as with --data-dir, leave nothing to move.
  if (config == data || fs::exists(now, ec) || !fs::is_regular_file(old, ec)) return now;
  fs::create_directories(config, ec);
  if (!ec) fs::rename(old, now, ec);
  if (ec) {
    // Another file system: a copy, and the old one goes only once the copy is whole.
    ec.clear();
    fs::copy_file(old, now, ec);
    if (!ec) fs::remove(old, ec);
  }
  // An error alone does not mean failure: if the copy was made but the old file could not be
  // removed, `now` exists and is used.
  if (ec && !fs::exists(now)) {
    LogWarning("cannot move " + old.string() + " to " + config.string() + " (" + ec.message() +
               "); it stays where it is");
    return old;
  }
  Log("moved " + old.string() + " to " + now.string());
  return now;
}

}  // namespace sky
