// Scene files as the loader reads them: JSON, objects, components, fields, template instances
// and their overrides, references. Anything may be refused; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/content_error.h"
#include "engine/content/json_file.h"
#include "engine/content/object_reader.h"
#include "engine/core/object_builder.h"
#include "fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::ContentLoader& content = sky::fuzz::Content();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    sky::ObjectReader reader(content.templates(), "fuzz.json");
    const auto objects = reader.ReadScene(sky::JsonFile::Parse(text, "fuzz.json"));
    sky::Runtime runtime;
    sky::ObjectBuilder builder(runtime.world(), content.templates().Lookup());
    for (const sky::ObjectDesc& d : objects) builder.Build(d);
    (void)builder.Finish();  // what it built stays staged and goes with the world
  } catch (const sky::ContentError&) {
  }
  return 0;
}
