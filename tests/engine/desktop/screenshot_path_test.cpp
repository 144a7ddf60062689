/*
 * Checks screenshot file names against real files in a temporary folder, since the name chosen
 * depends on which files already exist there.
 */
#include "engine/desktop/screenshot_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace sky {
namespace {

class ScreenshotPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/sky-shots-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ScreenshotPathTest, NamedAfterTheSecondAndNeverOverwritten) {
  const std::time_t when = 1790000000;  // 2026-09-21 14:13:20 UTC
  const auto first = ScreenshotPath(folder_, when);
  EXPECT_EQ(first, folder_ / "screenshot-20260921-141320.png");
  // The temporary stream closes at the end of the statement, leaving the file in place for the
  // next call.
  std::ofstream(first) << "png";
  const auto second = ScreenshotPath(folder_, when);
  EXPECT_EQ(second, folder_ / "screenshot-20260921-141320-2.png");
  std::ofstream(second) << "png";
  EXPECT_EQ(ScreenshotPath(folder_, when), folder_ / "screenshot-20260921-141320-3.png");
}

}  // namespace
}  // namespace sky
