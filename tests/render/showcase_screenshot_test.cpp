// The game binary draws the showcase scene offscreen and saves its screenshot; the picture is
// checked at places whose look the scene's fixed camera settles: the sky across the top, the
// island's grass, the sea along the bottom, and the panel's title text. The pictures stay in
// <build>/render for a person to look at.
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace sky::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::filesystem::path kOutput = SKY_RENDER_OUTPUT;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct GameRun {
  int code = -1;
  std::string err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

GameRun Start(const std::string& prefix, const std::vector<std::string>& args,
              const std::filesystem::path& errFile) {
  std::string command = prefix + Quote(SKYFANG_BINARY);
  for (const auto& a : args) command += " " + Quote(a);
  command += " >/dev/null 2>" + Quote(errFile.string());
  const int status = std::system(command.c_str());
  GameRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  return r;
}

// A rectangle of the picture, rows counted from the top as in the file.
struct Region {
  const char* what;
  int x0, y0, x1, y1;
};

// The share of the region's pixels that pass `test`.
double Share(const Picture& p, const Region& r, const std::function<bool(const uint8_t*)>& test) {
  int hits = 0, all = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x, ++all) hits += test(p.at(x, y)) ? 1 : 0;
  return all ? static_cast<double>(hits) / all : 0;
}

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
    char pattern[] = "/tmp/sky-render-XXXXXX";
    const std::filesystem::path data = mkdtemp(pattern);
    // CTest may run the tests of this file side by side, each drawing its own copy first.
    const std::filesystem::path shot = kOutput / ("showcase-" + std::to_string(getpid()) + ".png");
    const std::vector<std::string> args = {"--scene",  "showcase", "--screenshot", shot.string(),
                                           "--frames", "30",       "--data-dir",   data.string()};
    // In sanitizer builds the GL driver unloads its shader compiler before the leak checker
    // runs, which then reports what the compiler kept without knowing whose it was; the game's
    // own leaks are checked by the headless runs.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string sanitizer =
        "ASAN_OPTIONS=" + Quote((asan ? std::string(asan) + ":" : "") + "detect_leaks=0") + " ";
    // SDL's offscreen driver needs no display; Xvfb is the way where it cannot make a context.
    GameRun r = Start(sanitizer + "SDL_VIDEODRIVER=offscreen ", args, data / "stderr");
    if (r.code != 0 && r.err.find("cannot open a window") != std::string::npos) {
      const GameRun x = Start("env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24' ",
                              args, data / "stderr");
      if (x.code == 0 || x.err.find("cannot open a window") == std::string::npos) r = x;
    }
    std::filesystem::remove_all(data);
    code_ = r.code;
    err_ = r.err;
    int channels = 0;
    if (uint8_t* pixels =
            stbi_load(shot.string().c_str(), &picture_.width, &picture_.height, &channels, 4)) {
      picture_.rgba.assign(pixels,
                           pixels + static_cast<size_t>(picture_.width) * picture_.height * 4);
      stbi_image_free(pixels);
      std::filesystem::rename(shot, kOutput / "showcase.png");
    }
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
