// A fight held still (the scene "test fight"): the gunship's gun on a drone under the crosshair,
// the missile rail locked on a second drone, a third drone far off the left of the screen and an
// enemy missile closing from behind. The game draws it offscreen at 1280 x 720; the combat HUD
// is checked where each of its marks must be. The picture stays in <build>/render as
// combat-hud.png for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/game_screenshot.h"

namespace sky::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::filesystem::path kOutput = SKY_RENDER_OUTPUT;

bool Red(const uint8_t* c) {
  return c[0] > 200 && c[1] < 120 && c[2] < 120;
}
// The hit marker's warm white, brighter and yellower than the sky behind it.
bool HitYellow(const uint8_t* c) {
  return c[0] > 220 && c[1] > 190 && c[2] < 200;
}

class CombatHudScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::filesystem::create_directories(kOutput);
    char pattern[] = "/tmp/sky-fight-shot-XXXXXX";
    const std::filesystem::path data = mkdtemp(pattern);
    const std::filesystem::path script = data / "session.json";
    // The briefing closed, then the gun's trigger held; frame 150 is two and a half seconds
    // in: the lock has come on and the rounds are striking.
    std::ofstream(script) << R"({"scene": "test fight", "steps": [
      {"frame": 5, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
      {"frame": 6, "call": "Player", "component": "PlayerControl", "method": "BulletShoot"}]})";
    const std::filesystem::path file = data / "shot.png";
    shot_ = TakeScreenshot(
        {"--frames", "150", "--data-dir", (data / "d").string(), "--script", script.string()},
        file);
    if (!shot_.picture.rgba.empty())
      std::filesystem::copy_file(file, kOutput / "combat-hud.png",
                                 std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(data);
  }
  void SetUp() override {
    if (shot_.noWindow()) GTEST_SKIP() << "no window could be opened: " << shot_.err;
    ASSERT_EQ(shot_.code, 0) << shot_.err;
    ASSERT_EQ(shot_.picture.width, kWidth);
    ASSERT_EQ(shot_.picture.height, kHeight);
  }
  static double At(const Region& r, bool (*test)(const uint8_t*)) {
    return Share(shot_.picture, r, test);
  }
  static inline Screenshot shot_;
};

TEST_F(CombatHudScreenshotTest, TheCrosshairTurnsRedOnTheDroneUnderItAndAHitShows) {
  // The ring, below and left of the middle of the screen, clear of the hit marker's strokes.
  EXPECT_GT(At({"the crosshair's ring", 628, 372, 636, 378}, Red), 0.2);
  // The hit marker's stroke reaches up and right beyond the ring.
  EXPECT_GT(At({"the hit marker", 652, 340, 662, 348}, HitYellow), 0.2);
}

TEST_F(CombatHudScreenshotTest, TheLockedDroneIsFramedAndMarked) {
  EXPECT_GT(At({"the locked square's left side", 711, 322, 716, 362}, Red), 0.5);
  EXPECT_GT(At({"LOCK under it", 725, 380, 760, 392}, Red), 0.1);
}

TEST_F(CombatHudScreenshotTest, ADroneOffTheLeftOfTheScreenHasAnArrowAtTheEdge) {
  EXPECT_GT(At({"the arrow at the left edge", 24, 354, 40, 370}, Red), 0.3);
  EXPECT_EQ(At({"the right edge, where no enemy is", 1235, 300, 1270, 420}, Red), 0);
}

TEST_F(CombatHudScreenshotTest, TheMissileAlarmShowsOverTheCrosshairAndPointsBehind) {
  EXPECT_GT(At({"MISSILE over the crosshair", 600, 182, 680, 200}, Red), 0.1);
  EXPECT_GT(At({"the arrow below the crosshair, toward the tail", 630, 490, 650, 515}, Red), 0.3);
}

}  // namespace
}  // namespace sky::test
