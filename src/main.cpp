#include <cstdio>

#include "engine/app/command_line.h"
#include "engine/app/headless_app.h"

int main(int argc, char** argv) {
  sky::AppOptions options;
  if (auto exitCode = sky::ParseCommandLine(argc, argv, options)) return *exitCode;
  if (options.headless) return sky::RunHeadless(options);
  std::fprintf(stderr, "skyfang: the desktop version is not built yet; run with --headless\n");
  return 2;
}
