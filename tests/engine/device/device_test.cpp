/*
 * Checks how a web address is accepted and handed to an opener program, and how the shared device
 * flags behave. One group of tests replaces the process launcher with a recorder, and another runs
 * the real launcher against small scripts placed on the PATH. Launcher, log sink, failure count
 * and flags outlive a single test, so tests restore them, reset them or compare against an earlier
 * value.
 */
#include "platform/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/device_state.h"
#include "engine/device/url_opener.h"
#include "platform/log.h"

namespace sky {
namespace {

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = UrlOpener::SetSpawner([this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return true;
    });
    previousSink_ = SetLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  // Both replacements capture this fixture, so they have to be taken out before it is destroyed.
  void TearDown() override {
    UrlOpener::SetSpawner(previous_);
    SetLogSink(previousSink_);
  }
  std::vector<std::vector<std::string>> spawned;
  std::vector<std::string> log;

 private:
  UrlOpener::Spawner previous_;
  LogSink previousSink_;
};

TEST_F(UrlOpenerTest, RefusesEverythingButHttps) {
  for (const char* url : {"http://x", "file:///etc/passwd", "https://", "javascript:alert(1)",
                          "https://x\n--help", ""}) {
    log.clear();
    EXPECT_FALSE(Device::OpenURL(url)) << url;
    ASSERT_EQ(log.size(), 1u) << url;
    EXPECT_NE(log[0].find("refused"), std::string::npos);
    EXPECT_EQ(log[0].find('\n'), std::string::npos) << "the log line stays one line";
  }
  EXPECT_TRUE(spawned.empty());
}

TEST_F(UrlOpenerTest, HandsTheWholeAddressOverAsOneArgument) {
  EXPECT_TRUE(Device::OpenURL("https://x; rm -rf /"));
  EXPECT_TRUE(Device::OpenURL("HTTPS://example.org/a?b=c&d=e"));
  ASSERT_EQ(spawned.size(), 2u);
  // The semicolon and spaces stay inside one element of the argument list, so the address is not
  // split into words.
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", "https://x; rm -rf /"}));
  EXPECT_EQ(spawned[1][1], "HTTPS://example.org/a?b=c&d=e");
}

TEST_F(UrlOpenerTest, AFailedStartIsReported) {
  UrlOpener::SetSpawner([](const std::vector<std::string>&) { return false; });
  // The count runs on across tests, so the check is on its increase.
  const int before = Device::failedURLs();
  EXPECT_FALSE(Device::OpenURL("https://example.org"));
  EXPECT_EQ(Device::failedURLs(), before + 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("example.org"), std::string::npos);
}

// The real opener, with a stand-in xdg-open on the PATH that writes down what it was given.
TEST(UrlOpenerSpawnTest, TheOpenerGetsTheAddressAsItsOnlyArgument) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("sky_opener_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "args.txt";
  {
    std::ofstream script(dir / "xdg-open");
    // The script writes its argument count and first argument to a temporary file, then renames
    // it. The awaited file therefore appears with its full contents, and the loop below cannot
    // read it half written.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "tmp").string()
           << "\" && mv \"" << (dir / "tmp").string() << "\" \"" << out.string() << "\"\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);
  const bool opened = Device::OpenURL("https://x; rm -rf /");
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(opened);
  // OpenURL does not wait for the program, so poll for up to 500 x 10 ms = 5 s.
  for (int i = 0; i < 500 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1\nhttps://x; rm -rf /\n");
  fs::remove_all(dir);
}

// An opener that starts but finds nothing to open the page with fails a moment later.
TEST(UrlOpenerSpawnTest, AnOpenerEndingInFailureCounts) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("sky_opener_f" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, so the script is written and closed before it is run.
  std::ofstream(dir / "xdg-open") << "#!/bin/sh\nexit 3\n";
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);
  const int before = Device::failedURLs();
  const bool started = Device::OpenURL("https://example.org");
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(started) << "handed on; the failure comes later";
  // The exit status of 3 arrives after OpenURL has returned true, so the count is polled for up to
  // 5 s.
  for (int i = 0; i < 500 && Device::failedURLs() == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Device::failedURLs(), before + 1);
  fs::remove_all(dir);
}

TEST(DeviceStateTest, FlagsHoldUntilReset) {
  // The flags are shared by the whole process: reset first to drop what earlier tests left, and
  // again at the end so the quit request does not leak into later ones.
  DeviceState::Shared().Reset();
  EXPECT_FALSE(Device::quitRequested());
  Device::Quit();
  Device::SetTargetFrameRate(60);
  Device::ShowBusyIndicator();
  EXPECT_TRUE(Device::quitRequested());
  EXPECT_EQ(Device::targetFrameRate(), 60);
  EXPECT_TRUE(Device::busyIndicatorShown());
  Device::HideBusyIndicator();
  // A negative rate is stored as 0.
  Device::SetTargetFrameRate(-5);
  EXPECT_FALSE(Device::busyIndicatorShown());
  EXPECT_EQ(Device::targetFrameRate(), 0);
  DeviceState::Shared().Reset();
  EXPECT_FALSE(Device::quitRequested());
}

}  // namespace
}  // namespace sky
