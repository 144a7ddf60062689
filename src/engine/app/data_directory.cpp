#include "engine/app/data_directory.h"

#include <cstdlib>

namespace sky {

std::optional<std::filesystem::path> DataDirectory(const std::string& flag, std::string& error) {
  if (!flag.empty()) return std::filesystem::path(flag);
  // The base directory specification ignores relative values.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "skyfang";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "skyfang";
  error = "no folder for saved progress: neither $XDG_DATA_HOME nor $HOME is set; give --data-dir";
  return std::nullopt;
}

}  // namespace sky
