/*
 * Builds a timestamped picture path that is not yet taken, trying suffixes until one is free.
 */
#include "engine/desktop/screenshot_path.h"

#include <string>

namespace sky {

std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string("screenshot-") + stamp;
  std::filesystem::path path = folder / (base + ".png");
  std::error_code ec;
  // An error from exists counts as not existing, which ends the loop.
  for (int n = 2; std::filesystem::exists(path, ec); ++n)
    path = folder / (base + "-" + std::to_string(n) + ".png");
  return path;
}

}  // namespace sky
