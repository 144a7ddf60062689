// A recorded fight of tests/replays played in the window (offscreen): two seconds in, the
// mission's screen is up at the size it was recorded at, and the data folder the window was
// given is as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/game_screenshot.h"

namespace sky::test {
namespace {

bool GunOrange(const uint8_t* c) {
  return c[0] > 180 && c[1] > 70 && c[1] < 140 && c[2] < 90;
}

std::string Text(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReplayScreenshot, ARecordedFightPlaysInTheWindowAndLeavesTheDataFolderAlone) {
  char pattern[] = "/tmp/sky-replay-shot-XXXXXX";
  const std::filesystem::path data = mkdtemp(pattern);
  std::ofstream(data / "prefs.json") << "{\"Coin\": 7}\n";
  const Screenshot shot = TakeScreenshot(
      {"--replay", std::string(SKY_SOURCE_DIR) + "/tests/replays/mission-0_won.replay", "--frames",
       "120", "--data-dir", data.string()},
      data / "shot.png");
  const std::string progress = Text(data / "prefs.json");
  const bool replays = std::filesystem::exists(data / "replays");
  const bool settings = std::filesystem::exists(data / "settings.json");
  std::filesystem::remove_all(data);
  if (shot.noWindow()) GTEST_SKIP() << "no window could be opened: " << shot.err;
  ASSERT_EQ(shot.code, 0) << shot.err;
  EXPECT_EQ(shot.picture.width, 1280);
  EXPECT_EQ(shot.picture.height, 720);
  EXPECT_GT(Share(shot.picture, {"the gun's button", 1110, 550, 1250, 690}, GunOrange), 0.5);
  EXPECT_EQ(progress, "{\"Coin\": 7}\n");
  EXPECT_FALSE(replays) << "a replay records nothing";
  EXPECT_FALSE(settings) << "nor writes the settings";
}

}  // namespace
}  // namespace sky::test
