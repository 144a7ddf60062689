/*
 * Finds the content folder, recognising it by its scenes/build.json. The flag comes first, then
 * the environment variable, then places relative to the executable, then the source tree. `error`
 * is written when nothing is returned.
 */
#include "engine/content/content_root.h"

#include <cstdlib>

namespace sky {
namespace {

bool HoldsContent(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload makes an unreadable or missing folder answer false instead of
  // throwing.
  return std::filesystem::is_regular_file(dir / "scenes" / "build.json", ec);
}

}  // namespace

std::optional<std::filesystem::path> LocateContentRoot(const std::string& flag,
                                                       const std::filesystem::path& executable,
                                                       std::string& error) {
  // An explicit choice is final: if it holds no content the search stops with an error rather than
  // quietly using another folder.
  auto chosen = [&](const std::filesystem::path& dir,
                    const std::string& how) -> std::optional<std::filesystem::path> {
    if (HoldsContent(dir)) return dir;
    error = how + " " + dir.string() + " holds no scenes/build.json";
    return std::nullopt;
  };
  if (!flag.empty()) return chosen(flag, "--content");
  // A variable set to an empty text counts as unset.
  if (const char* env = std::getenv("SKYFANG_CONTENT"); env && *env)
    return chosen(env, "$SKYFANG_CONTENT");
  if (!executable.empty()) {
    // For /game/build/skyfang this is /game/content.
    const auto beside = executable.parent_path() / ".." / "content";
    if (HoldsContent(beside)) return beside.lexically_normal();
    // Installed: bin/skyfang and share/skyfang/content.
    const auto installed = executable.parent_path() / ".." / "share" / "skyfang" / "content";
    if (HoldsContent(installed)) return installed.lexically_normal();
  }
  const std::filesystem::path source = std::filesystem::path(SKY_SOURCE_DIR) / "content";
  if (HoldsContent(source)) return source;
  error = "no content folder found: give --content DIR or set $SKYFANG_CONTENT";
  return std::nullopt;
}

}  // namespace sky
