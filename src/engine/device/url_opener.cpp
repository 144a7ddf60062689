/*
 * Checks an address, starts the desktop's opener on it and counts failures. Open filters through
 * Acceptable and passes an argument list to the current spawner; the default one starts the
 * process and leaves a detached thread to wait for it. That thread may raise the failure count
 * after Open has returned true.
 */
#include "engine/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/device.h"
#include "platform/log.h"

extern char** environ;

namespace sky {
namespace {

// Counted from the opener's reaping thread too.
std::atomic<int> failed{0};

}  // namespace

int UrlOpener::failures() {
  return failed.load();
}

bool UrlOpener::Acceptable(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  // The bare scheme, eight characters, is refused; this also keeps the index below in range.
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool UrlOpener::Open(std::string_view url) {
  if (!Acceptable(url)) {
    std::string shown(url);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    Log("refused to open \"" + shown + "\": only https addresses are opened");
    ++failed;
    return false;
  }
  const std::vector<std::string> argv{kOpener, std::string(url)};
  if (!CurrentSpawner()(argv)) {
    LogError("could not hand " + std::string(url) + " to " + kOpener);
    ++failed;
    return false;
  }
  return true;
}

UrlOpener::Spawner UrlOpener::SetSpawner(Spawner spawner) {
  Spawner previous = std::move(CurrentSpawner());
  // An empty std::function throws when called, so the default takes its place.
  CurrentSpawner() = spawner ? std::move(spawner) : Spawner(&UrlOpener::SpawnDetached);
  return previous;
}

UrlOpener::Spawner& UrlOpener::CurrentSpawner() {
  static Spawner spawner = &UrlOpener::SpawnDetached;
  return spawner;
}

bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn call; that call needs char* but does
  // not write through them.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // Returns the error number itself rather than setting errno.
  const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    LogError(std::string("cannot start ") + argv[0] + ": " + std::strerror(error));
    return false;
  }
  // The opener returns at once or lingers with the browser; reap it whenever it ends.
  std::thread([pid] {
    int status = 0;
    int got = 0;
    // A signal can interrupt waitpid, which is no reason to give up; without the wait the ended
    // child would stay a zombie.
    while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // xdg-open ends at once with the page handed on, or in failure when nothing opens it.
    if (got == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ++failed;
  }).detach();
  return true;
}

namespace Device {
bool OpenURL(std::string_view url) {
  return UrlOpener::Open(url);
}
int failedURLs() {
  return UrlOpener::failures();
}
}  // namespace Device

}  // namespace sky
