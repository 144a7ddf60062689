// The render system drawing a small scene into an offscreen window, checked pixel by pixel.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/render_system.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/ui_system.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "support/headless_world.h"
#include "support/offscreen_gl.h"

namespace sky {
namespace {

// The same size goes to the offscreen window and to ScreenSize, so one UI pixel is one pixel of
// the image read back, and At can turn rows over with kHeight.
constexpr int kWidth = 320, kHeight = 240;

struct Rgb {
  int r, g, b;
};

class RenderSystemGlTest : public test::HeadlessWorld {
 protected:
  static void SetUpTestSuite() {
    // One window and context serve the whole suite, while each test builds its own world and
    // render system on top of them.
    gl_ = std::make_unique<test::OffscreenGl>(kWidth, kHeight, true, "Skyfang render system test");
  }
  static void TearDownTestSuite() { gl_.reset(); }
  void SetUp() override {
    // No window means the machine cannot run these tests, so they are skipped; a window without a
    // renderer is a failure.
    if (!gl_->window()) GTEST_SKIP() << "no GL context could be made: " << gl_->error();
    ASSERT_NE(gl_->renderer(), nullptr) << gl_->error();
    ScreenSize::Set(kWidth, kHeight);
    ui = runtime.AddSystem(std::make_unique<UiSystem>());
    system = runtime.AddSystem(std::make_unique<RenderSystem>(*gl_->renderer()));
    auto* env = CreateObject("environment")->AddComponent<Environment>();
    // One colour at all three heights, so a sky pixel passes the Sky check wherever it is read.
    env->skyTop = env->skyHorizon = env->skyBottom = {0.1f, 0.3f, 0.9f, 1};
    env->sunAngles = {30, 0, 0};  // from behind the camera
    eye = CreateObject("camera")->AddComponent<Camera>();
    ModelPart part;
    part.size = {2, 2, 2};
    part.color = {0.9f, 0.1f, 0.1f, 1};
    box = CreateObject("box")->AddComponent<ModelRenderer>();
    box->parts = {part};
    box->transform().SetPosition({0, 0, 10});
  }
  void TearDown() override {
    // The screen size is shared by the whole process, so it goes back to the headless size for
    // whatever test runs next.
    ScreenSize::Set(ScreenSize::kHeadlessWidth, ScreenSize::kHeadlessHeight);
  }

  // Runs a frame and reads what it drew, before the window swaps.
  void Frame() {
    Frames();
    image = gl_->ReadFrame();
  }
  // From the bottom-left, like the rest of the game.
  Rgb At(int x, int y) const {
    // Image rows count from the top, so y is turned over: y 235 reads row 4, near the top edge.
    const uint8_t* p = image.pixel(x, kHeight - 1 - y);
    return {p[0], p[1], p[2]};
  }
  // Ratios between the channels, not exact values, leave room for the shading to darken or lighten
  // the colour.
  static bool Red(Rgb c) { return c.r > 100 && c.r > 3 * c.g && c.r > 3 * c.b; }
  static bool Sky(Rgb c) { return c.b > 150 && c.b > 2 * c.r && c.g < c.b; }

  static inline std::unique_ptr<test::OffscreenGl> gl_;

  UiSystem* ui = nullptr;
  RenderSystem* system = nullptr;
  Camera* eye = nullptr;
  ModelRenderer* box = nullptr;
  gfx::Image image;
};

TEST_F(RenderSystemGlTest, SkyAtTheTopAndTheRedBoxInTheMiddle) {
  Frame();
  EXPECT_TRUE(Sky(At(kWidth / 2, kHeight - 5)));
  const Rgb centre = At(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Red(centre)) << centre.r << " " << centre.g << " " << centre.b;
  // The figures belong to the last frame drawn, so this count is copied before the next Frame
  // replaces it.
  const size_t withBox = system->stats().triangles;

  box->SetEnabled(false);  // hidden: the sky shows through
  Frame();
  EXPECT_TRUE(Sky(At(kWidth / 2, kHeight / 2)));
  // A box has six faces of two triangles, which makes 12. The subtraction is exact only while
  // nothing else in the scene changes between the two frames.
  EXPECT_EQ(withBox - system->stats().triangles, 12u);
}

TEST_F(RenderSystemGlTest, SwappedTextureAndTintRecolourTheModel) {
  gfx::Image green(4, 4);
  for (size_t i = 0; i < green.rgba.size(); i += 4) {
    green.rgba[i + 1] = 255;
    green.rgba[i + 3] = 255;
  }
  // White, so the part's own red tints neither the green texture nor the blue that follows.
  box->parts[0].color = Color::white();
  box->mainTexture = system->AddTexture("test-green", green);
  EXPECT_EQ(Assets::FindTexture("test-green")->width, 4);
  Frame();
  Rgb c = At(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(c.g > 100 && c.r < 40 && c.b < 40) << c.r << " " << c.g << " " << c.b;

  // An empty texture undoes the swap; with the green one still on, the blue tint would not show by
  // itself.
  box->mainTexture = Texture();
  box->color = {0, 0, 1, 1};
  Frame();
  c = At(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(c.b > 100 && c.r < 40 && c.g < 40) << c.r << " " << c.g << " " << c.b;
}

TEST_F(RenderSystemGlTest, TheScreenUiIsDrawnOverTheWorld) {
  SceneObject* canvas = CreateObject("canvas");
  canvas->AddComponent<Canvas>();
  // A yellow panel over the middle of the screen, a quarter of it filled.
  SceneObject* panel = CreateObject("panel");
  panel->transform().SetParent(canvas, false);
  // Centred on a 320 by 240 screen, the panel spans x 60 to 260 and y 20 to 220, so both points
  // read below lie inside it and only the fill tells them apart.
  panel->AddComponent<RectTransform>()->sizeDelta = {200, 200};
  auto* fill = panel->AddComponent<Image>();
  fill->color = {1, 1, 0, 1};
  fill->fillMethod = "Radial360";
  fill->fillAmount = 0.25f;
  Frame();
  // The slice sweeps clockwise from straight down: the lower left is yellow, the rest is box.
  const Rgb lowerLeft = At(kWidth / 2 - 20, kHeight / 2 - 20);
  EXPECT_TRUE(lowerLeft.r > 200 && lowerLeft.g > 200 && lowerLeft.b < 60)
      << lowerLeft.r << " " << lowerLeft.g << " " << lowerLeft.b;
  // Up and right of the centre is inside the panel but outside its filled quarter, so the box
  // behind must show through.
  EXPECT_TRUE(Red(At(kWidth / 2 + 8, kHeight / 2 + 8)));
}

}  // namespace
}  // namespace sky
