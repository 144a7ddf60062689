#pragma once

#include <ctime>
#include <filesystem>

namespace sky {

// Where a screenshot taken at `when` goes: <folder>/screenshot-YYYYMMDD-HHMMSS.png in local
// time, with "-2", "-3"... before the extension when that second already has one.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, std::time_t when);

}  // namespace sky
