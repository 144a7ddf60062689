// Template files as the loader reads them, instancing the real templates beside them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/content_error.h"
#include "engine/content/json_file.h"
#include "engine/content/object_reader.h"
#include "engine/core/object_builder.h"
#include "fuzz_content.h"

// Takes one input through parse, ReadTemplate and the builder. The reader's nested instances and
// the builder's lookup draw on the same content.templates().
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::ContentLoader& content = sky::fuzz::Content();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Only a ContentError counts as a refusal; another exception type leaves the function and ends
  // the run as a failure.
  try {
    sky::ObjectReader reader(content.templates(), "templates/fuzz.json");
    const sky::ObjectDesc desc =
        reader.ReadTemplate(sky::JsonFile::Parse(text, "templates/fuzz.json"), "fuzz");
    // A world for this input alone, declared before the builder so that it is destroyed after it.
    sky::Runtime runtime;
    sky::ObjectBuilder builder(runtime.world(), content.templates().Lookup());
    builder.Build(desc);
    (void)builder.Finish();
  } catch (const sky::ContentError&) {
  }
  return 0;
}
