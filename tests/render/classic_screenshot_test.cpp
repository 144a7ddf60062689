// The classic campaign drawn by the game: its menu, the level list with its locks, a difficulty
// briefing, one environment scene of each region and the complete and failed panels, each from
// a scripted session offscreen at 1280 x 720. A few places of each picture show that the screen
// is the one it should be. The pictures stay in <build>/render as classic-<screen>.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "render/game_screenshot.h"
#include "support/temp_dir.h"

namespace sky::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::filesystem::path kOutput = SKY_RENDER_OUTPUT;

std::function<bool(const uint8_t*)> Near(uint32_t rgb, int tolerance = 12) {
  return [=](const uint8_t* c) {
    const int want[3] = {static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff),
                         static_cast<int>(rgb & 0xff)};
    for (int i = 0; i < 3; ++i)
      if (std::abs(c[i] - want[i]) > tolerance) return false;
    return true;
  };
}
bool Orange(const uint8_t* c) {
  return c[0] > 170 && c[1] > 60 && c[1] < 120 && c[2] < 70;
}
bool Bluish(const uint8_t* c) {
  return c[2] > c[0] + 40 && c[2] > c[1] + 20;
}
bool Dark(const uint8_t* c) {
  return c[0] + c[1] + c[2] < 3 * 30;
}

struct Probe {
  Region region;
  std::function<bool(const uint8_t*)> test;
  double share;  // at least this share passes; 0: none may
};

struct Screen {
  std::string name;
  std::string session;  // the script without its closing brace: scene and steps
  int frames;
  std::vector<Probe> probes;
};

void PrintTo(const Screen& s, std::ostream* out) {
  *out << s.name;
}

// Into the classic screens from the main menu, started, and on to the level list with the
// progress given; its ten seconds of loading pass ten times faster.
std::string LevelList(int maxLevel, const std::string& more = "") {
  return R"("scene": "main menu", "steps": [
    {"frame": 1, "prefs": {"MaxLevel": )" +
         std::to_string(maxLevel) + R"(}},
    {"frame": 5, "call": "UI Root/MainMenu/Classic", "method": "Click"},
    {"frame": 10, "call": "UI Root/Classic/Start/Go", "method": "Click"},
    {"frame": 15, "call": "UI Root/Classic/MainMenu/Play", "method": "Click"},
    {"frame": 16, "timeScale": 10}, {"frame": 90, "timeScale": 1})" +
         more + "]";
}
// An environment scene with its mission's briefing closed, and more steps.
std::string Environment(const std::string& scene, const std::string& more = "") {
  return R"("scene": ")" + scene + R"(", "steps": [
    {"frame": 2, "call": "UI Root/Briefing/Window/OK", "method": "Click"})" +
         more + "]";
}

const Region kHealth{"the gunship's health bar", 230, 42, 490, 54};
const Region kSky{"the sky above the horizon", 400, 80, 880, 110};

const Screen kScreens[] = {
    {"menu",
     R"("scene": "main menu", "steps": [
       {"frame": 5, "call": "UI Root/MainMenu/Classic", "method": "Click"},
       {"frame": 10, "call": "UI Root/Classic/Start/Go", "method": "Click"}])",
     40,
     {{{"the orange PLAY button", 70, 280, 150, 345}, Orange, 0.95},
      {{"the newer menu's sky, covered", 480, 160, 880, 240}, Bluish, 0}}},
    {"levels",
     LevelList(2),
     160,
     {{{"the open Sea tile", 72, 335, 95, 348}, Bluish, 0.95},
      {{"the open Desert tile", 304, 335, 327, 348}, Bluish, 0.95},
      {{"the locked Arabian City tile", 537, 335, 560, 348}, Dark, 0.95},
      {{"the locked Dark Ocean II tile", 1001, 535, 1024, 548}, Dark, 0.95}}},
    {"briefing",
     LevelList(30, R"(, {"frame": 160, "call": "UI Root/Classic/SelectLevel/Snow 1", "method": "Click"})"),
     230,
     {{{"the easy card's PLAY", 140, 560, 200, 610}, Orange, 0.95},
      {{"the medium card's PLAY", 527, 560, 590, 610}, Orange, 0.95},
      {{"the hard card's PLAY", 915, 560, 975, 610}, Orange, 0.95}}},
    {"sea", Environment("Sea"), 40, {{kSky, Near(0x6b91ca, 30), 0.9}, {kHealth, Near(0x5fd35a, 30), 0.9}}},
    {"desert", Environment("Desert"), 40, {{kSky, Near(0x88a2c2, 30), 0.9}, {kHealth, Near(0x5fd35a, 30), 0.9}}},
    {"city", Environment("ArabianCity"), 40, {{kSky, Near(0x70616c, 30), 0.9}, {kHealth, Near(0x5fd35a, 30), 0.9}}},
    {"snow", Environment("Snow"), 40, {{kSky, Near(0xa9b1be, 30), 0.8}, {kHealth, Near(0x5fd35a, 30), 0.9}}},
    {"ocean", Environment("DarkOcean"), 40, {{kSky, Near(0x0c1222, 30), 0.8}, {kHealth, Near(0x5fd35a, 30), 0.9}}},
    {"clear",
     Environment("Sea", R"(, {"frame": 10, "call": "UI Root", "method": "MissionClear"})"),
     100,
     {{{"the orange NEXT button", 505, 330, 590, 345}, Orange, 0.95},
      {kHealth, Near(0x5fd35a, 30), 0}}},
    // Mission 10's ridge guns shoot down a gunship nobody flies; the game runs eight times faster.
    {"fail",
     Environment("Snow", R"(, {"frame": 6, "timeScale": 8})"),
     900,
     {{{"the orange REPLAY button", 410, 375, 455, 438}, Orange, 0.95}}},
};

class ClassicScreenshotTest : public ::testing::TestWithParam<Screen> {};

TEST_P(ClassicScreenshotTest, TheScreenIsOnScreen) {
  const Screen& screen = GetParam();
  std::filesystem::create_directories(kOutput);
  const TempDir data("sky-classic-shot");
  const std::filesystem::path script = data.Write("session.json", "{" + screen.session + "}");
  const std::filesystem::path shot = data / "shot.png";
  const Screenshot s = TakeScreenshot({"--frames", std::to_string(screen.frames), "--data-dir",
                                       (data / "d").string(), "--script", script.string()},
                                      shot);
  if (s.noWindow()) GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb: " << s.err;
  ASSERT_EQ(s.code, 0) << s.err;
  ASSERT_EQ(s.picture.width, kWidth);
  ASSERT_EQ(s.picture.height, kHeight);
  std::filesystem::copy_file(shot, kOutput / ("classic-" + screen.name + ".png"),
                             std::filesystem::copy_options::overwrite_existing);
  for (const Probe& p : screen.probes) {
    const double share = Share(s.picture, p.region, p.test);
    if (p.share == 0)
      EXPECT_EQ(share, 0.0) << screen.name << ": " << p.region.what;
    else
      EXPECT_GE(share, p.share) << screen.name << ": " << p.region.what;
  }
}

std::string ScreenName(const ::testing::TestParamInfo<Screen>& s) {
  return s.param.name;
}

INSTANTIATE_TEST_SUITE_P(Classic, ClassicScreenshotTest, ::testing::ValuesIn(kScreens),
                         ScreenName);

}  // namespace
}  // namespace sky::test
