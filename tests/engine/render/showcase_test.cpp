// The showcase scene from the content folder, drawn offscreen: it loads, stays within the
// triangle budget of a mission view and keeps its merged geometry from frame to frame. With
// SKY_SHOWCASE_SHOT=path.png the last frame is saved for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/content/content_loader.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/ui_system.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "shipped_particles.h"
#include "support/offscreen_gl.h"

namespace sky {
namespace {

constexpr int kShotWidth = 1280, kShotHeight = 720;

TEST(Showcase, LoadsAndDrawsWithinTheBudget) {
  test::OffscreenGl gl(kShotWidth, kShotHeight, true, "Skyfang showcase");
  if (!gl.window()) GTEST_SKIP() << "no GL context could be made: " << gl.error();
  gfx::Renderer* renderer = gl.renderer();
  ASSERT_NE(renderer, nullptr) << gl.error();
  std::string error;

  RegisterRenderTypes();
  RegisterUiTypes();
  ScreenSize::Set(kShotWidth, kShotHeight);
  Runtime runtime;
  ContentLoader content(std::string(SKY_SOURCE_DIR) + "/content");
  ASSERT_EQ(content.Install(runtime), std::nullopt);
  LoadShippedParticles();
  runtime.AddSystem(std::make_unique<UiSystem>());
  RenderSystem* system = runtime.AddSystem(std::make_unique<RenderSystem>(*renderer));
  const SceneEntry* entry = runtime.scenes().ByName("showcase");
  ASSERT_NE(entry, nullptr) << "the scene list has no showcase";
  ASSERT_EQ(runtime.LoadSceneNow(entry->index), std::nullopt);
  ASSERT_NE(Camera::main(), nullptr);

  gfx::Image image;
  auto frame = [&] {
    runtime.RunFrame(1.0f / 30);
    image = gl.ReadFrame();
  };
  for (int i = 0; i < 30; ++i) frame();
  const int rebuilds = system->builder().statics().rebuilds();
  for (int i = 0; i < 80; ++i) frame();

  const gfx::RenderStats& stats = system->stats();
  std::printf("showcase: %zu triangles in %d draw calls, %zu merged static, %zu particles\n",
              stats.triangles, stats.drawCalls, system->builder().statics().triangleCount(),
              system->frame().particles.size());
  EXPECT_LE(stats.triangles, 30000u);
  EXPECT_EQ(system->builder().statics().rebuilds(), rebuilds);  // nothing static moved
  EXPECT_GT(system->frame().particles.size(), 50u);
  EXPECT_EQ(system->frame().bars.size(), 2u);
  EXPECT_GT(system->frame().screen.size(), 10u);  // the panel, its buttons and the joystick

  // Sky at the top, the sea along the bottom.
  const uint8_t* top = image.pixel(kShotWidth / 2, 2);
  EXPECT_GT(top[2], top[0] + 40);
  const uint8_t* bottom = image.pixel(kShotWidth * 3 / 4, kShotHeight - 3);
  EXPECT_GT(bottom[2], bottom[0]);
  EXPECT_LT(bottom[0] + bottom[1] + bottom[2], 3 * 160);

  if (const char* shot = std::getenv("SKY_SHOWCASE_SHOT")) {
    ASSERT_TRUE(image.WritePng(shot, error)) << error;
  }
  ScreenSize::Set(ScreenSize::kHeadlessWidth, ScreenSize::kHeadlessHeight);
}

}  // namespace
}  // namespace sky
