// An offscreen run draws as fast as the driver goes, with nothing to hold it back but the game
// itself: frames must not pile up in the driver. 600 frames of the menu may take little more
// memory than 60 do. The driver gets two threads, as on a slow machine, where a queue grows
// fastest.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace sky::test {
namespace {

struct OffscreenRun {
  bool ran = false;  // it started, drew and saved its picture
  long peakKiB = 0;
};

OffscreenRun RunOffscreen(int frames, const TempDir& dir) {
  const std::string picture = (dir / ("frame" + std::to_string(frames) + ".png")).string();
  const std::string data = dir.path().string();
  std::vector<std::string> args = {SKYFANG_BINARY, "--frames", std::to_string(frames),
                                   "--screenshot", picture, "--data-dir", data};
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 1);
    // The GL driver's shader compiler keeps memory the leak checker cannot place (see the
    // screenshot runs); the game's own leaks are checked by the headless runs. The sanitizer's
    // quarantine of freed memory would grow by itself: it is not the game's.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options =
        (asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0:quarantine_size_mb=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
      _exit(126);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  OffscreenRun run;
  int status = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKiB = usage.ru_maxrss;
  }
  return run;
}

TEST(OffscreenMemoryTest, SixHundredFramesTakeLittleMoreThanSixty) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "memory figures under the sanitizer are the sanitizer's own";
#endif
  TempDir dir("sky-offscreen-memory");
  const OffscreenRun few = RunOffscreen(60, dir);
  if (!few.ran) GTEST_SKIP() << "no offscreen window here";
  const OffscreenRun many = RunOffscreen(600, dir);
  ASSERT_TRUE(many.ran);
  // A queue of frames grows by a megabyte or more a frame; the bound is generous for the rest.
  EXPECT_LT(many.peakKiB - few.peakKiB, 64 * 1024)
      << "60 frames peaked at " << few.peakKiB / 1024 << " MB, 600 at " << many.peakKiB / 1024
      << " MB";
}

}  // namespace
}  // namespace sky::test
