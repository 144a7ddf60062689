// Each page of the main menu is opened by a scripted session of the real game, which draws it
// offscreen at 1280 x 720 and saves the picture; a few places of each picture show that the page
// is the one on screen (its panel's colour where the panel is). The pictures stay in
// <build>/render as menu-<page>.png for a person to look at.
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

// Plays `steps` (a JSON list of script steps) on a scene (the main menu unless `scene` says
// another build index) from a fresh data folder and loads the picture of frame 40, kept as
// <picture>.png.
Screenshot Take(const std::string& picture, const std::string& steps, int scene) {
  std::filesystem::create_directories(kOutput);
  const TempDir data("sky-menu-shot");
  const std::filesystem::path script = data.Write(
      "session.json", "{" + (scene >= 0 ? "\"scene\": " + std::to_string(scene) + ", " : "") +
                          "\"steps\": " + steps + "}");
  const std::filesystem::path shot = data / "shot.png";
  Screenshot s = TakeScreenshot(
      {"--frames", "40", "--data-dir", (data / "d").string(), "--script", script.string()}, shot);
  if (!s.picture.rgba.empty())
    std::filesystem::copy_file(shot, kOutput / (picture + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
  return s;
}

// Near the colour #rrggbb, each channel within `tolerance`.
std::function<bool(const uint8_t*)> Near(uint32_t rgb, int tolerance = 12) {
  return [=](const uint8_t* c) {
    const int want[3] = {static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff),
                         static_cast<int>(rgb & 0xff)};
    for (int i = 0; i < 3; ++i)
      if (std::abs(c[i] - want[i]) > tolerance) return false;
    return true;
  };
}

struct Probe {
  Region region;
  std::function<bool(const uint8_t*)> test;
  // At least this share of the region passes; 0: none may; below 0: less than -share may (a
  // panel that is not there, over a view where small marks may come and go).
  double share;
};

struct Page {
  std::string name;
  std::string steps;
  std::vector<Probe> probes;
  int scene = -1;  // build index; the main menu when -1
};

std::string Call(const std::string& path, const std::string& method, const std::string& arg) {
  return "{\"frame\": 5, \"call\": \"" + path + "\", \"method\": \"" + method +
         "\", \"arg\": " + arg + "}";
}
std::string Menu(const std::string& id) {
  return "[" + Call("MainMenuManager", "MainCanFunc", "\"" + id + "\"") + "]";
}

void PrintTo(const Page& page, std::ostream* out) {
  *out << page.name;
}

class MenuPagesScreenshotTest : public ::testing::TestWithParam<Page> {};

TEST_P(MenuPagesScreenshotTest, ThePageIsOnScreen) {
  const Page& page = GetParam();
  const Screenshot shot =
      Take((page.scene >= 0 ? "mission-" : "menu-") + page.name, page.steps, page.scene);
  if (shot.noWindow())
    GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb: " << shot.err;
  ASSERT_EQ(shot.code, 0) << shot.err;
  ASSERT_EQ(shot.picture.width, kWidth);
  ASSERT_EQ(shot.picture.height, kHeight);
  for (const Probe& p : page.probes) {
    const double share = Share(shot.picture, p.region, p.test);
    if (p.share == 0)
      EXPECT_EQ(share, 0.0) << page.name << ": " << p.region.what;
    else if (p.share < 0)
      EXPECT_LT(share, -p.share) << page.name << ": " << p.region.what;
    else
      EXPECT_GE(share, p.share) << page.name << ": " << p.region.what;
  }
}

bool Bluish(const uint8_t* c) {
  return c[2] > c[0] + 40 && c[2] > c[1] + 20;
}
bool Orange(const uint8_t* c) {
  return c[0] > 170 && c[1] > 60 && c[1] < 120 && c[2] < 70;
}
bool Dark(const uint8_t* c) {
  return c[0] + c[1] + c[2] < 3 * 60;
}

// The sky above the island on the main page, which every full-screen page covers.
const Region kSky{"the sky above the island", 480, 160, 880, 240};
// The orange Missions button of the main page, beside its label.
const Region kMissions{"the Missions button", 70, 268, 150, 290};

const Page kPages[] = {
    {"main",
     "[]",
     {{kSky, Bluish, 0.99},
      {kMissions, Orange, 0.95},
      {{"the wallet", 910, 25, 1250, 30}, Near(0x23364d), 0.95}}},
    {"levels",
     Menu("Mission"),
     {{kSky, Bluish, 0},
      {{"the list's backdrop below the title", 300, 120, 1260, 160}, Dark, 0.99},
      {{"the first mission's button", 72, 182, 90, 258}, Near(0x1c3859), 0.95}}},
    {"boss",
     Menu("Boss"),
     {{{"the boss list's frame under its footer line", 150, 560, 1130, 585}, Near(0x140b0b), 0.99},
      {{"the locked notice over the buttons", 180, 460, 1100, 520}, Near(0x020101), 0.99},
      {{"the main page beside the list", 0, 160, 140, 250}, Bluish, 0.99}}},
    {"heli",
     Menu("Heli"),
     {{kSky, Bluish, 0},
      {{"the Select button", 570, 556, 620, 570}, Orange, 0.95},
      {{"the helicopter's card", 45, 165, 385, 185}, Dark, 0.99}}},
    {"settings",
     "[" + Call("UI Root/MainMenu/Settings", "SettingsFunc", "\"Open\"") + "]",
     {{{"the Missions button under the panel", 110, 302, 430, 325}, Orange, 0},
      {{"the settings panel below its rows", 380, 655, 610, 695}, Near(0x0b1a2b), 0.99}}},
    {"loading",
     "[" + Call("MainMenuManager", "MainCanFunc", "\"Mission\"") + ", " +
         Call("MainMenuManager", "LevelFunc", "0") + "]",
     {{{"the loading screen above the text", 0, 0, kWidth, 280}, Near(0x050b12), 0.99},
      {{"the loading screen below the tip", 0, 440, kWidth, kHeight}, Near(0x050b12), 0.99}}},
    {"daily",
     Menu("Daily"),
     {{{"the daily-rewards panel over the sea", 880, 360, 1250, 440}, Dark, 0.99},
      {kMissions, Orange, 0.95},
      {kSky, Bluish, 0.99}}},
};

// The mission scene's HUD and panels, over mission 0 right after its briefing.
constexpr int kMissionScene = 1;
std::string Mission(std::initializer_list<std::string> calls) {
  std::string steps = "[";
  int frame = 5;
  for (const std::string& c : calls) {
    const size_t space = c.find(' ');
    const std::string method = space == std::string::npos ? c : c.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : c.substr(space + 1);
    steps += std::string(frame > 5 ? ", " : "") + "{\"frame\": " + std::to_string(frame) +
             ", \"call\": \"GameManager\", \"method\": \"" + method + "\"" +
             (arg.empty() ? "" : ", \"arg\": \"" + arg + "\"") + "}";
    frame += 3;
  }
  return steps + "]";
}
bool MissionOrange(const uint8_t* c) {
  return c[0] > 180 && c[1] > 80 && c[1] < 120 && c[2] < 70;
}
const Region kBriefingHeader{"the briefing's orange header", 300, 145, 980, 185};
const Region kResume{"the orange Resume button", 700, 300, 1040, 345};

const std::vector<Page> kMissionPages = {
    {"briefing", "[]", {{kBriefingHeader, MissionOrange, 0.7}}, kMissionScene},  // under its title
    {"hud",
     Mission({"GamePlayFun OK"}),
     // The enemies' markers may cross where the Resume button would be.
     {{kBriefingHeader, MissionOrange, 0}, {kResume, MissionOrange, -0.05}},
     kMissionScene},
    {"pause",
     Mission({"GamePlayFun OK", "GamePlayFun Pause"}),
     {{kResume, MissionOrange, 0.9}},
     kMissionScene},
    {"fail",
     Mission({"GamePlayFun OK", "LevelFailed"}),
     {{{"the red header of the fail panel", 520, 135, 1230, 180}, Near(0xc43c33, 30), 0.7}},
     kMissionScene},
    {"complete",
     Mission({"GamePlayFun OK", "LevelComp"}),
     {{{"the green header of the complete panel", 530, 170, 1220, 220}, Near(0x2f6e3b, 30), 0.7},
      {{"the orange Next button", 730, 390, 1010, 440}, MissionOrange, 0.9}},
     kMissionScene},
};

std::string PageName(const ::testing::TestParamInfo<Page>& page) {
  return page.param.name;
}

INSTANTIATE_TEST_SUITE_P(Pages, MenuPagesScreenshotTest, ::testing::ValuesIn(kPages), PageName);
INSTANTIATE_TEST_SUITE_P(MissionPanels, MenuPagesScreenshotTest, ::testing::ValuesIn(kMissionPages),
                         PageName);

}  // namespace
}  // namespace sky::test
