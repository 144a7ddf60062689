// The windowed game told to stop by the system (a logout sends SIGHUP, a shutdown SIGTERM) ends
// after its frame, as closing the window does: the window's settings and the progress saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace sky::test {
namespace {

// The game in a window of SDL's offscreen driver, its stderr into `err`.
pid_t StartWindowed(const std::filesystem::path& data, const std::filesystem::path& err) {
  std::vector<std::string> args = {SKYFANG_BINARY, "--frames", "100000000", "--data-dir",
                                   data.string()};
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The GL driver's shader compiler keeps memory the leak checker cannot place (see the
    // screenshot runs); the game's own leaks are checked by the headless runs.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = (asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
      _exit(126);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

TEST(WindowStopSignalTest, TheWindowedGameSavesItsWindowAndProgressOnSighupAndSigterm) {
  for (int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal);
    TempDir dir("sky-window-signal");
    const std::filesystem::path err = dir / "stderr";
    const pid_t pid = StartWindowed(dir.path(), err);
    ASSERT_GT(pid, 0);
    // The menu is up once it has written its first-run defaults; the settings wait for the way
    // out.
    int status = 0;
    for (int waited = 0; waited < 600 && !std::filesystem::exists(dir / "prefs.json") &&
                         waitpid(pid, &status, WNOHANG) == 0;
         ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (waitpid(pid, &status, WNOHANG) == pid) {
      const std::string text = ReadText(err);
      if (text.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen window here: " << text;
      FAIL() << "ended before the signal: " << text;
    }
    ASSERT_FALSE(std::filesystem::exists(dir / "settings.json")) << "written before the signal";
    ASSERT_EQ(kill(pid, signal), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string text = ReadText(err);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal: " << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("skyfang: stopped by SIG"), std::string::npos) << text;
    const auto settings = nlohmann::json::parse(ReadText(dir / "settings.json"));
    EXPECT_TRUE(settings.contains("window.width")) << settings.dump();
    EXPECT_TRUE(settings.contains("window.fullscreen")) << settings.dump();
    const auto progress = nlohmann::json::parse(ReadText(dir / "prefs.json"));
    EXPECT_EQ(progress.value("Heli0", ""), "Unlocked") << progress.dump();
  }
}

}  // namespace
}  // namespace sky::test
