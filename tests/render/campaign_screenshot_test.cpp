// A mission of each region and every boss fight drawn by the real game offscreen, from the
// menu's own buttons to the first second after "OK": the sky and the ground of each are checked
// at fixed places of the picture (the sky above the horizon, the land or sea below the
// gunship), both against the colour drawn and against the light of the fight (day, dusk, haze,
// night), the radar shows its frame and the gunship's mark in every fight, and the boss bar at
// the top of the HUD shows full in every boss fight and nowhere else. The pictures stay in
// <build>/render for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

#include "render/game_screenshot.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
const fs::path kOutput = SKY_RENDER_OUTPUT;

struct Colour {
  int r, g, b;
};

// The mean colour of a region, every fourth pixel of every fourth row.
Colour Mean(const Picture& p, const Region& r) {
  long sum[3] = {0, 0, 0}, n = 0;
  for (int y = r.y0; y < r.y1; y += 4)
    for (int x = r.x0; x < r.x1; x += 4) {
      const uint8_t* c = p.at(x, y);
      for (int i = 0; i < 3; ++i) sum[i] += c[i];
      ++n;
    }
  return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

// The light of a fight, as its sky shows it whatever the exact shade.
enum class Light { kDay, kDusk, kHaze, kNight };
// What lies under the gunship.
enum class Below { kLand, kSea };

struct Shot {
  const char* name;
  const char* button;  // the menu's dispatcher of the list: "LevelFunc" or "BossFunc"
  int number;
  Light light;
  Below below;
  Colour sky, ground;  // as drawn; each channel may differ by the tolerance
  bool snowfield = false;  // the valley floor left of the gunship lies under snow
};

// A failure names the fight rather than the bytes of its row.
void PrintTo(const Shot& s, std::ostream* os) {
  *os << s.name;
}

int Brightness(const Colour& c) {
  return (c.r + c.g + c.b) / 3;
}

// A day sky is bright and blue, a dusk sky warm (redder than it is green, about as red as it is
// blue), desert haze a dusty yellow, and a night sky dark.
bool Shows(Light light, const Colour& c) {
  switch (light) {
    case Light::kDay:
      return c.b > c.r + 20 && c.g > c.r && Brightness(c) > 140;
    case Light::kDusk:
      return c.r > c.g + 10 && c.r + 15 >= c.b && Brightness(c) > 80;
    case Light::kHaze:
      return c.r > c.b + 30 && c.g > c.b && Brightness(c) > 120;
    case Light::kNight:
      return Brightness(c) < 50;
  }
  return false;
}

// Water is bluer than it is red, whatever the light; sand, grass and streets are not.
bool Shows(Below below, const Colour& c) {
  return (c.b > c.r + 10) == (below == Below::kSea);
}

// Snow under a dusk sky: bright and bluish white, neither green like grass nor yellow like sand.
bool ShowsSnow(const Colour& c) {
  return Brightness(c) > 110 && c.b >= c.g && c.b >= c.r;
}

// The fill of the boss bar, an opaque red-orange.
bool BossFill(const uint8_t* c) {
  return c[0] > 190 && c[1] < 110 && c[2] < 90;
}

// The radar's frame: its corner marks, tinted a warm yellow.
bool RadarFrame(const uint8_t* c) {
  return c[0] > 200 && c[1] > 170 && c[2] < 140;
}
// The gunship's mark at the radar's centre, red.
bool GunshipMark(const uint8_t* c) {
  return c[0] > 190 && c[1] < 80 && c[2] < 80;
}

constexpr int kTolerance = 40;
constexpr Region kSky{"the sky above the horizon", 360, 150, 920, 250};
constexpr Region kGround{"the ground under the gunship", 260, 590, 740, 710};
constexpr Region kValley{"the valley floor left of the gunship", 150, 400, 380, 470};
// The radar's square in the top-left corner, and its middle round the gunship.
constexpr Region kRadar{"the radar", 12, 12, 194, 194};
constexpr Region kRadarMiddle{"the middle of the radar", 62, 62, 142, 142};
// Inside the fill of the boss bar, below the boss's title.
constexpr Region kBossBar{"the boss bar's fill", 400, 124, 880, 134};

// clang-format off
const Shot kShots[] = {
    {"coast", "LevelFunc", 0, Light::kDay, Below::kSea, {130, 162, 208}, {27, 84, 123}},
    {"open sea at dusk", "LevelFunc", 14, Light::kDusk, Below::kSea, {156, 135, 139}, {33, 60, 81}},
    {"city at dusk", "LevelFunc", 15, Light::kDusk, Below::kLand, {130, 93, 99}, {66, 59, 67}},
    {"desert in a dust haze", "LevelFunc", 16, Light::kHaze, Below::kLand,
     {182, 156, 121}, {254, 185, 97}},
    {"night ocean in the rain", "LevelFunc", 17, Light::kNight, Below::kSea,
     {15, 21, 39}, {10, 27, 53}},
    // The gunship starts over a lake in the valley; snow lies round it.
    {"snowy mountains", "LevelFunc", 18, Light::kDusk, Below::kSea, {148, 128, 143}, {39, 64, 93},
     true},
    {"hornet nest", "BossFunc", 0, Light::kDusk, Below::kLand, {146, 109, 109}, {46, 61, 28}},
    {"iron tide", "BossFunc", 1, Light::kDay, Below::kSea, {139, 170, 213}, {32, 96, 143}},
    {"citadel", "BossFunc", 2, Light::kDay, Below::kLand, {160, 174, 189}, {235, 210, 120}},
    {"leviathan", "BossFunc", 3, Light::kDusk, Below::kLand, {147, 120, 123}, {69, 68, 46}},
    {"storm front", "BossFunc", 4, Light::kNight, Below::kSea, {17, 21, 32}, {6, 18, 36}},
};
// clang-format on

class CampaignScreenshotTest : public ::testing::TestWithParam<Shot> {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/sky-campaign-shot-XXXXXX";
    base_ = mkdtemp(pattern);
    fs::create_directories(kOutput);
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }
  static fs::path base_;
};
fs::path CampaignScreenshotTest::base_;

TEST_P(CampaignScreenshotTest, TheSkyTheGroundAndTheBossBarOfTheFight) {
  const Shot& s = GetParam();
  std::string file = s.name;
  for (char& c : file)
    if (c == ' ') c = '_';
  // Every fight open; the loading panel's six seconds pass quickly, the briefing is closed.
  const fs::path script = base_ / (file + ".json");
  std::ofstream(script) << R"({"scene": "main menu", "steps": [
      {"frame": 1, "prefs": {"LevelsUnlocked": 25}},
      {"frame": 2, "call": "MainMenuManager", "method": ")"
                        << s.button << R"(", "arg": )" << s.number << R"(},
      {"frame": 3, "timeScale": 60},
      {"frame": 20, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"}]})";
  const fs::path png = base_ / (file + ".png");
  const Screenshot shot = TakeScreenshot({"--script", script.string(), "--frames", "80",
                                          "--data-dir", (base_ / ("data-" + file)).string()},
                                         png);
  if (shot.noWindow()) GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb";
  ASSERT_EQ(shot.code, 0) << shot.err;
  ASSERT_EQ(shot.picture.width, 1280);
  fs::copy_file(png, kOutput / ("campaign-" + file + ".png"), fs::copy_options::overwrite_existing);
  for (const auto& [region, want] : {std::pair{kSky, s.sky}, std::pair{kGround, s.ground}}) {
    const Colour got = Mean(shot.picture, region);
    SCOPED_TRACE(region.what);
    EXPECT_NEAR(got.r, want.r, kTolerance);
    EXPECT_NEAR(got.g, want.g, kTolerance);
    EXPECT_NEAR(got.b, want.b, kTolerance);
  }
  const Colour sky = Mean(shot.picture, kSky), ground = Mean(shot.picture, kGround);
  EXPECT_TRUE(Shows(s.light, sky)) << "the sky is " << sky.r << ", " << sky.g << ", " << sky.b;
  EXPECT_TRUE(Shows(s.below, ground))
      << "the ground is " << ground.r << ", " << ground.g << ", " << ground.b;
  if (s.snowfield) {
    const Colour valley = Mean(shot.picture, kValley);
    EXPECT_TRUE(ShowsSnow(valley))
        << "the valley floor is " << valley.r << ", " << valley.g << ", " << valley.b;
  }
  // The radar shows in a boss fight as in a mission: its frame, and the gunship's mark.
  const double frame = Share(shot.picture, kRadar, RadarFrame);
  const double mark = Share(shot.picture, kRadarMiddle, GunshipMark);
  EXPECT_GT(frame, 0.04) << "the radar's frame";
  EXPECT_GT(mark, 0.08) << "the gunship's mark on the radar";
  const double bar = Share(shot.picture, kBossBar, BossFill);
  if (std::string(s.button) == "BossFunc")
    EXPECT_GT(bar, 0.95) << "the boss bar full at the start of the fight";
  else
    EXPECT_EQ(bar, 0) << "no boss bar in a mission";
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignScreenshotTest, ::testing::ValuesIn(kShots),
                         [](const auto& param) {
                           std::string name = param.param.name;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace sky::test
