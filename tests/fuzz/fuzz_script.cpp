// Scripted sessions as the game reads them before playing one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/session_script.h"
#include "engine/content/content_error.h"
#include "engine/content/json_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)sky::SessionScript::Parse(sky::JsonFile::Parse(text, "fuzz.json"), "fuzz.json");
  } catch (const sky::ContentError&) {
  }
  return 0;
}
