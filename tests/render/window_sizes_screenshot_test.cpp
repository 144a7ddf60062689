// The main menu, the hangar and a paused mission drawn by the game at the smallest window it
// lays out for (800 x 480) and at 1920 x 1080: each screen's buttons sit where its layout puts
// them for that size, its banner shows in the place kept for it, and nothing of the screen lies
// under the banner. And the gun's tracers, at 1280 x 720 and 1920 x 1080, make an orange line
// from the gunship up to the crosshair. The pictures stay in <build>/render as
// sizes-<screen>-<size>.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "render/game_screenshot.h"
#include "support/temp_dir.h"

namespace sky::test {
namespace {

const std::filesystem::path kOutput = SKY_RENDER_OUTPUT;

struct Size {
  int w, h;
  // Reference units (the 800 x 480 screen the layouts are written for) to pixels.
  double k() const { return std::sqrt(w / 800.0 * h / 480.0); }
};

using Test = std::function<bool(const uint8_t*)>;

bool Orange(const uint8_t* c) {
  return c[0] > 170 && c[1] > 60 && c[1] < 125 && c[2] < 70;
}
bool Navy(const uint8_t* c) {
  return c[2] > c[0] + 25 && c[0] + c[1] + c[2] < 3 * 110;
}
bool BannerPaper(const uint8_t* c) {
  return c[0] > 225 && c[1] > 220 && c[2] > 195 && c[2] < 235;
}
bool Tracer(const uint8_t* c) {
  return c[0] > 200 && c[1] > 100 && c[1] < 200 && c[2] < 120;
}
bool White(const uint8_t* c) {
  return c[0] > 235 && c[1] > 235 && c[2] > 235;
}

// A probe in reference units, measured from a corner or the middle of the picture.
enum class From { TopLeft, TopRight, BottomLeft, Middle, BottomMiddle };
struct Probe {
  const char* what;
  From from;
  double x0, y0, x1, y1;  // reference units; y down from a top, up from a bottom
  Test test;
  // At least this share passes; below 0: less than -share may (a banner, which is one flat
  // colour over a whole place, is not there; text edges and the sea may pass here and there).
  double share;
};

Region Place(const Probe& p, Size s) {
  const double k = s.k();
  double x0 = p.x0 * k, x1 = p.x1 * k, y0 = p.y0 * k, y1 = p.y1 * k;
  switch (p.from) {
    case From::TopLeft:
      break;
    case From::TopRight:
      x0 = s.w - p.x1 * k;
      x1 = s.w - p.x0 * k;
      break;
    case From::BottomLeft:
      y0 = s.h - p.y1 * k;
      y1 = s.h - p.y0 * k;
      break;
    case From::Middle:
      x0 += s.w / 2.0, x1 += s.w / 2.0, y0 += s.h / 2.0, y1 += s.h / 2.0;
      break;
    case From::BottomMiddle:
      x0 += s.w / 2.0, x1 += s.w / 2.0;
      y0 = s.h - p.y1 * k;
      y1 = s.h - p.y0 * k;
      break;
  }
  return {p.what, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
          static_cast<int>(y1)};
}

struct Screen {
  std::string name;
  std::string script;
  std::vector<Probe> probes;
  int frames = 160;  // the banner has been asked for and has come
  bool fight = false;  // drawn at 1280 x 720 and 1920 x 1080
};

const Probe kWallet{"the wallet", From::TopRight, 20, 16, 60, 48, Navy, 0.9};

const Screen kScreens[] = {
    {"menu",
     R"({"steps": []})",
     {{"the Missions button", From::TopLeft, 45, 180, 80, 220, Orange, 0.9},
      {"the title", From::TopLeft, 40, 30, 250, 85, White, 0.1},
      {"the title, under no banner", From::TopLeft, 40, 30, 250, 85, BannerPaper, -0.05},
      kWallet,
      {"the banner in its place", From::BottomLeft, 305, 80, 330, 110, BannerPaper, 0.9},
      {"the settings bar, under no banner", From::BottomLeft, 420, 14, 780, 64, BannerPaper,
       -0.05}}},
    {"hangar",
     R"({"steps": [{"frame": 5, "call": "MainMenuManager", "method": "MainCanFunc",
                    "arg": "Heli"}]})",
     {{"the Select button", From::BottomMiddle, -40, 70, -20, 100, Orange, 0.95},
      {"the Back button", From::TopLeft, 18, 16, 30, 48, Navy, 0.9},
      kWallet}},
    {"mission",
     R"({"scene": 1, "steps": [
          {"frame": 5, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
          {"frame": 8, "call": "GameManager", "method": "GamePlayFun", "arg": "Pause"}]})",
     {{"the Resume button", From::Middle, 190, -40, 210, -10, Orange, 0.9},
      // Its left end beside the headline, clear of the text.
      {"the banner in its place", From::BottomLeft, 175, 45, 200, 55, BannerPaper, 0.9},
      {"the HUD's top row, under no banner", From::TopLeft, 0, 0, 800, 50, BannerPaper, -0.05},
      {"the joystick, under no banner", From::BottomLeft, 20, 20, 160, 160, BannerPaper,
       -0.05}}},
    // The gun's trigger held on a drone under the crosshair; a pair of rounds is on its way.
    {"fight",
     R"({"scene": "test fight", "steps": [
          {"frame": 5, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
          {"frame": 6, "call": "Player", "component": "PlayerControl", "method": "BulletShoot"}]})",
     {{"tracers between the gunship and the crosshair", From::Middle, -20, 3, 20, 60, Tracer,
       0.01}},
     47,
     true},
};

constexpr Size kSizes[] = {{800, 480}, {1920, 1080}};
constexpr Size kFightSizes[] = {{1280, 720}, {1920, 1080}};

struct Case {
  Screen screen;
  Size size;
};
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.screen.name << " at " << c.size.w << "x" << c.size.h;
}
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Screen& s : kScreens)
    for (const Size z : s.fight ? std::span<const Size>(kFightSizes) : std::span<const Size>(kSizes))
      cases.push_back({s, z});
  return cases;
}
std::string CaseName(const ::testing::TestParamInfo<Case>& c) {
  return c.param.screen.name + "_" + std::to_string(c.param.size.w) + "x" +
         std::to_string(c.param.size.h);
}

class WindowSizesScreenshotTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowSizesScreenshotTest, TheScreenIsLaidOutForTheWindow) {
  const Case& c = GetParam();
  std::filesystem::create_directories(kOutput);
  const TempDir data("sky-size-shot");
  const std::filesystem::path script = data.Write("session.json", c.screen.script);
  const std::filesystem::path shot = data / "shot.png";
  const std::string size = std::to_string(c.size.w) + "x" + std::to_string(c.size.h);
  const Screenshot s =
      TakeScreenshot({"--frames", std::to_string(c.screen.frames), "--size", size, "--data-dir", (data / "d").string(),
                      "--script", script.string()},
                     shot);
  if (s.noWindow()) GTEST_SKIP() << "no window could be opened: " << s.err;
  ASSERT_EQ(s.code, 0) << s.err;
  std::filesystem::copy_file(shot, kOutput / ("sizes-" + c.screen.name + "-" + size + ".png"),
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(s.picture.width, c.size.w);
  ASSERT_EQ(s.picture.height, c.size.h);
  for (const Probe& p : c.screen.probes) {
    const Region r = Place(p, c.size);
    const double share = Share(s.picture, r, p.test);
    if (p.share < 0)
      EXPECT_LT(share, -p.share) << p.what;
    else
      EXPECT_GE(share, p.share) << p.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowSizesScreenshotTest, ::testing::ValuesIn(Cases()),
                         CaseName);

}  // namespace
}  // namespace sky::test
