#include "render/game_screenshot.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace sky::test {
namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void Run(const std::string& prefix, const std::vector<std::string>& args,
         const std::filesystem::path& errFile, Screenshot& out) {
  std::string command = prefix + Quote(SKYFANG_BINARY);
  for (const auto& a : args) command += " " + Quote(a);
  command += " >/dev/null 2>" + Quote(errFile.string());
  const int status = std::system(command.c_str());
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  out.err = ReadText(errFile);
}

}  // namespace

double Share(const Picture& p, const Region& r, const std::function<bool(const uint8_t*)>& test) {
  int hits = 0, all = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x, ++all) hits += test(p.at(x, y)) ? 1 : 0;
  return all ? static_cast<double>(hits) / all : 0;
}

Screenshot TakeScreenshot(const std::vector<std::string>& gameArgs,
                          const std::filesystem::path& file) {
  std::vector<std::string> args = gameArgs;
  args.insert(args.end(), {"--screenshot", file.string()});
  const std::filesystem::path errFile = file.string() + ".stderr";
  // In sanitizer builds the GL driver unloads its shader compiler before the leak checker runs,
  // which then reports what the compiler kept without knowing whose it was; the game's own
  // leaks are checked by the headless runs.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string sanitizer =
      "ASAN_OPTIONS=" + Quote((asan ? std::string(asan) + ":" : "") + "detect_leaks=0") + " ";
  // SDL's offscreen driver needs no display; Xvfb is the way where it cannot make a context.
  Screenshot shot;
  Run(sanitizer + "SDL_VIDEODRIVER=offscreen ", args, errFile, shot);
  if (shot.noWindow()) {
    Screenshot x;
    Run("env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24' ", args, errFile, x);
    if (!x.noWindow()) shot = x;
  }
  std::filesystem::remove(errFile);
  int channels = 0;
  Picture& p = shot.picture;
  if (uint8_t* pixels = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4)) {
    p.rgba.assign(pixels, pixels + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(pixels);
  }
  return shot;
}

}  // namespace sky::test
