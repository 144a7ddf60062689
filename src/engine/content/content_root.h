#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sky {

// Finds the content folder (the one holding scenes/build.json): `flag` (--content DIR) when
// given, else $SKYFANG_CONTENT, else <folder of the executable>/../content, else the installed
// <folder of the executable>/../share/skyfang/content, else the source tree's content. An explicit choice that holds no content is an error, not skipped.
std::optional<std::filesystem::path> LocateContentRoot(const std::string& flag,
                                                       const std::filesystem::path& executable,
                                                       std::string& error);

}  // namespace sky
