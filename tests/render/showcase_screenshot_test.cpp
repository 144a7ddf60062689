// The game binary draws the showcase scene offscreen and saves its screenshot; the picture is
// checked at places whose look the scene's fixed camera settles: the sky across the top, the
// island's grass, the sea along the bottom, and the panel's title text. The pictures stay in
// <build>/render for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "render/game_screenshot.h"
#include "support/temp_dir.h"

namespace sky::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::filesystem::path kOutput = SKY_RENDER_OUTPUT;

bool Bluish(const uint8_t* c) {
  return c[2] > c[0] + 40 && c[2] > c[1] + 20;
}
bool Grassy(const uint8_t* c) {
  return c[1] > c[0] + 30 && c[1] > c[2] + 40;
}
bool SeaBlue(const uint8_t* c) {
  return c[2] > c[0] + 40 && c[2] >= c[1] && c[0] + c[1] + c[2] < 3 * 180;
}
bool White(const uint8_t* c) {
  return c[0] > 220 && c[1] > 220 && c[2] > 220;
}
bool PanelDark(const uint8_t* c) {
  return c[0] + c[1] + c[2] < 3 * 100;
}

class ShowcaseScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::filesystem::create_directories(kOutput);
    const TempDir data("sky-render");
    // CTest may run the tests of this file side by side, each drawing its own copy first.
    const std::filesystem::path shot = kOutput / ("showcase-" + std::to_string(getpid()) + ".png");
    const Screenshot r = TakeScreenshot(
        {"--scene", "showcase", "--frames", "30", "--data-dir", data.path().string()}, shot);
    code_ = r.code;
    err_ = r.err;
    picture_ = r.picture;
    if (!picture_.rgba.empty()) std::filesystem::rename(shot, kOutput / "showcase.png");
  }
  void SetUp() override {
    if (code_ != 0 && err_.find("cannot open a window") != std::string::npos)
      GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb: " << err_;
    ASSERT_EQ(code_, 0) << err_;
    ASSERT_EQ(picture_.width, kWidth);
    ASSERT_EQ(picture_.height, kHeight);
  }

  static inline int code_ = -1;
  static inline std::string err_;
  static inline Picture picture_;
};

TEST_F(ShowcaseScreenshotTest, SkyGrassAndSeaAreWhereTheCameraLooks) {
  struct Probe {
    Region region;
    bool (*test)(const uint8_t*);
    double share;
  };
  const Probe probes[] = {
      {{"the top rows", 0, 0, kWidth, 12}, Bluish, 0.99},
      {{"the sky right of the panel", 700, 20, 1260, 150}, Bluish, 0.99},
      {{"the grass of the hillside", 560, 330, 700, 370}, Grassy, 0.9},
      {{"the grass on the right", 1120, 370, 1260, 400}, Grassy, 0.9},
      {{"the sea at the bottom", 400, 620, 1260, 715}, SeaBlue, 0.95},
  };
  for (const Probe& p : probes)
    EXPECT_GE(Share(picture_, p.region, p.test), p.share) << p.region.what;
}

TEST_F(ShowcaseScreenshotTest, ThePanelsTitleIsLegibleText) {
  // White strokes on the dark panel where the title is, and the panel bare beside it.
  const Region title{"the title", 40, 35, 210, 65};
  EXPECT_GE(Share(picture_, title, White), 0.15);
  EXPECT_GE(Share(picture_, title, PanelDark), 0.4);
  const Region bare{"the panel right of the title", 250, 35, 370, 65};
  EXPECT_EQ(Share(picture_, bare, White), 0.0);
  EXPECT_GE(Share(picture_, bare, PanelDark), 0.99);
}

}  // namespace
}  // namespace sky::test
