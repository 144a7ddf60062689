#include "engine/gfx/gl_test_support.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

// Mesa's shader compiler (LLVM) keeps a few allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n";
}

namespace sky::gfx {

void UseOffscreenDriverWithoutDisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
}

void KeepGlLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace sky::gfx
