#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Hands web addresses to the desktop's opener. Only https addresses go out; the opener is
// started directly with an argument list (never through a shell), so nothing in an address can
// run as a command.
class UrlOpener {
 public:
  // Starts a program: argv[0] is looked up on the PATH. Returns whether it was started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  static constexpr const char* kOpener = "xdg-open";

  // Whether `url` may be opened: https, something after the scheme, no control characters.
  static bool Acceptable(std::string_view url);
  // Refuses (with a log line) what is not acceptable; otherwise runs {kOpener, url}.
  static bool Open(std::string_view url);

  // Addresses that could not be opened: refused, not started, or the opener's failed exit.
  static int failures();

  // Replaces how the opener is started (tests); returns the previous spawner. An empty one
  // restores the real posix_spawnp, whose opener's exit status counts too.
  static Spawner SetSpawner(Spawner spawner);

 private:
  static bool SpawnDetached(const std::vector<std::string>& argv);
  static Spawner& CurrentSpawner();
};

}  // namespace sky
