// Saved progress and settings files (prefs.json, settings.json) as the game reads them at start,
// the controls taken from them, and a save of what was read: loading what was saved gives the
// same entries back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/input/input_bindings.h"
#include "engine/prefs/prefs_store.h"
#include "platform/log.h"

namespace {

const std::filesystem::path& Dir() {
  static const std::filesystem::path dir = [] {
    sky::SetLogSink([](sky::LogLevel, std::string_view) {});
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyfang-fuzz-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = Dir() / "prefs.json";
  std::filesystem::remove_all(Dir());
  std::filesystem::create_directories(Dir());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), size);

  sky::PrefsStore store(file);
  store.Load();
  (void)sky::InputBindings::FromSettings(store);
  if (!store.Save()) std::abort();
  sky::PrefsStore again(file);
  if (!again.Load() || again.ToJson() != store.ToJson()) {
    std::fprintf(stderr, "a saved store did not load back the same\n");
    std::abort();
  }
  return 0;
}
