/*
 * Draws small scenes into an offscreen window and checks the pixels read back, along with the
 * renderer's counts of triangles, draw calls and culled items. A test fills frame_ with cameras,
 * items, lights, particles or screen elements; Draw() then renders it and returns the picture.
 * WorldToScreen tells where a world point should appear, so projection and drawing are checked
 * against each other. Meshes and textures are created through the renderer and destroyed by the
 * test that made them. Changes to the renderer itself, such as its scale, fonts or sprite watcher,
 * are set back before the test ends.
 */
#include "engine/gfx/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/gfx/mesh_builder.h"
#include "engine/gfx/projection.h"
#include "engine/gfx/window.h"
#include "support/offscreen_gl.h"

namespace sky::gfx {
namespace {

// The window has this size and SetUp insists on it, since the tests name pixels directly.
constexpr int kWidth = 320, kHeight = 240;

// Plain ints, so that sums and differences of channels do not wrap as bytes would.
struct Rgb {
  int r, g, b;
};

// A pixel of a read-back frame, counted from the bottom-left like the rest of the renderer.
Rgb PixelAt(const Image& image, float x, float y) {
  // Image rows run downwards, so y = 0 is row 239 of 240. Fractions are cut off, which picks the
  // pixel that contains the point.
  const uint8_t* p = image.pixel(static_cast<int>(x), image.height - 1 - static_cast<int>(y));
  return {p[0], p[1], p[2]};
}

bool IsRed(Rgb c) {
  // Red may be well below 255 because lighting darkens it; the other two channels must stay near
  // zero.
  return c.r > 120 && c.g < 40 && c.b < 40;
}

// The window is opened once for the suite, while the frame description is made afresh for each
// test with one camera at the origin looking along +z.
class RendererTest : public test::OffscreenGlTest {
 protected:
  static void SetUpTestSuite() { OpenGl(kWidth, kHeight, true, "Skyfang renderer test"); }
  void SetUp() override {
    OffscreenGlTest::SetUp();
    // The base set-up may have skipped or failed the test; a return in it ends just that function,
    // so this one has to stop as well before it touches the window.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(window_->width(), kWidth);
    ASSERT_EQ(window_->height(), kHeight);
    frame_ = FrameDesc{};
    Camera camera;
    camera.position = {0, 0, 0};
    frame_.cameras.push_back(camera);
  }

  Image Draw() {
    renderer_->DrawFrame(frame_, kWidth, kHeight);
    return gl_->ReadFrame();
  }

  // A cube of 2 m about its own origin, so the near face of one placed at z = 8 is at z = 7. The
  // caller destroys the mesh.
  MeshId Box(Color color) {
    MeshBuilder builder;
    builder.Box({2, 2, 2}, color);
    return renderer_->CreateMesh(builder.data());
  }

  static Mat4 Placed(Vec3 p) { return Mat4::TRS(p, Quat::identity(), Vec3::one()); }

  FrameDesc frame_;
};

TEST_F(RendererTest, SkyBehindARedBoxWhereTheProjectionPutsIt) {
  MeshId box = Box(Color::red());
  ASSERT_TRUE(box);
  EXPECT_EQ(renderer_->MeshTriangles(box), 12u);
  // One box straight ahead, one to the right (+x) of the camera.
  frame_.opaque.push_back({box, Placed({0, 0, 8})});
  frame_.opaque.push_back({box, Placed({5, 0, 12})});
  Image image = Draw();

  Rect viewport{0, 0, kWidth, kHeight};
  Vec3 ahead = WorldToScreen(frame_.cameras[0], viewport, {0, 0, 8});
  Vec3 right = WorldToScreen(frame_.cameras[0], viewport, {5, 0, 12});
  EXPECT_TRUE(IsRed(PixelAt(image, ahead.x, ahead.y)));
  // Makes sure the second box stands well off the middle; otherwise its mirror image would fall on
  // the first box and the check below would mean nothing.
  ASSERT_GT(right.x, kWidth * 0.5f + 40);
  EXPECT_TRUE(IsRed(PixelAt(image, right.x, right.y)));
  EXPECT_FALSE(IsRed(PixelAt(image, kWidth - right.x, right.y))) << "the world is not mirrored";

  // Sky: blue towards the top, paler at the horizon, never black.
  Rgb top = PixelAt(image, 5, kHeight - 2);
  // Column 5 is at the left edge, away from both boxes.
  Rgb horizon = PixelAt(image, 5, kHeight / 2);
  EXPECT_GT(top.b, top.r + 40);
  EXPECT_GT(horizon.r, top.r);
  EXPECT_GT(horizon.r + horizon.g + horizon.b, 300);
  renderer_->DestroyMesh(box);
  // The id of a destroyed mesh reports no triangles.
  EXPECT_EQ(renderer_->MeshTriangles(box), 0u);
}

TEST_F(RendererTest, AMeshUpdatedAfterAnotherWasMadeShowsItsNewShapeAndLeavesTheOtherAlone) {
  MeshId first = Box(Color::red());
  MeshId second = Box(Color::white());
  // The first box becomes a wide, flat green slab.
  MeshBuilder slab;
  slab.Box({8, 0.5f, 2}, Color::green());
  // The second mesh already exists at this point, so an update written to the wrong place would
  // spoil it or leave the first as it was.
  renderer_->UpdateMesh(first, slab.data());
  frame_.opaque.push_back({first, Placed({0, 0, 8})});
  frame_.opaque.push_back({second, Placed({0, 3, 12})});
  Image image = Draw();
  Rect viewport{0, 0, kWidth, kHeight};
  // x = 3.5 lies within the slab's half width of 4 but outside the old box, which reached 1.
  const Vec3 side = WorldToScreen(frame_.cameras[0], viewport, {3.5f, 0, 8});
  const Rgb wide = PixelAt(image, side.x, side.y);
  EXPECT_GT(wide.g, wide.r + 60) << "the slab is drawn where only the new shape reaches";
  const Vec3 other = WorldToScreen(frame_.cameras[0], viewport, {0, 3, 12});
  const Rgb white = PixelAt(image, other.x, other.y);
  EXPECT_GT(white.r + white.g + white.b, 3 * 120) << "the other box keeps its own vertices";
  EXPECT_LT(std::abs(white.r - white.g), 40);
  renderer_->DestroyMesh(first);
  renderer_->DestroyMesh(second);
}

TEST_F(RendererTest, LightFogAndTexturesShadeTheBox) {
  MeshId box = Box(Color::white());
  uint8_t green[] = {0, 255, 0, 255};
  // One green texel on a white box: multiplied, the result can only be green.
  TextureId texture = renderer_->CreateTexture(1, 1, green);
  ASSERT_TRUE(texture);
  frame_.opaque.push_back({box, Placed({-1.5f, 0, 6}), Color::white(), texture});
  frame_.opaque.push_back({box, Placed({1.5f, 0, 6}), Color::white()});
  frame_.environment.fogStart = 1;
  // With so long a range the boxes, about 5 m away, stand at the very beginning of the fog.
  frame_.environment.fogEnd = 3000;
  Image near = Draw();
  Rect viewport{0, 0, kWidth, kHeight};
  Vec3 left = WorldToScreen(frame_.cameras[0], viewport, {-1.5f, 0, 6});
  Rgb tex = PixelAt(near, left.x, left.y);
  EXPECT_GT(tex.g, 100);
  EXPECT_LT(tex.r, tex.g / 2) << "texture colour multiplies the vertex colour";

  // The same box deep in fog takes the fog colour.
  frame_.opaque = {{box, Mat4::TRS({0, 0, 2000}, Quat::identity(), {100, 100, 100})}};
  frame_.environment.fogEnd = 200;
  frame_.cameras[0].clear = ClearMode::Color;
  // On black, the fog colour in the middle can come from nothing but the box.
  frame_.cameras[0].clearColor = Color::black();
  Image far = Draw();
  Rgb fogged = PixelAt(far, kWidth / 2, kHeight / 2);
  Color fog = frame_.environment.fogColor;
  EXPECT_NEAR(fogged.r, fog.r * 255, 3);
  EXPECT_NEAR(fogged.b, fog.b * 255, 3);
  renderer_->DestroyTexture(texture);
  renderer_->DestroyMesh(box);
}

TEST_F(RendererTest, PointLightsLightFacesInTheirRange) {
  MeshId box = Box(Color::white());
  frame_.cameras[0].clear = ClearMode::Color;
  // With sun and ambient light black, the white box has to come out black until a point light
  // reaches it.
  frame_.environment.sunColor = Color::black();
  frame_.environment.ambientColor = Color::black();
  frame_.opaque.push_back({box, Placed({0, 0, 8})});
  Rgb dark = PixelAt(Draw(), kWidth / 2, kHeight / 2);
  EXPECT_LT(dark.r + dark.g + dark.b, 10);

  frame_.lights.push_back({{0, 0, 5}, Color::red(), 2.0f, 20.0f});    // in front of the face
  // The box's near face is at z = 7, so this light is 53 m from it with a range of 20; the red one
  // is 2 m away.
  frame_.lights.push_back({{0, 0, 60}, Color::blue(), 2.0f, 20.0f});  // out of range behind
  Rgb lit = PixelAt(Draw(), kWidth / 2, kHeight / 2);
  EXPECT_GT(lit.r, 150);
  EXPECT_LT(lit.b, 10);
  renderer_->DestroyMesh(box);
}

TEST_F(RendererTest, ItemsOutOfViewAreCulled) {
  MeshId box = Box(Color::red());
  frame_.cameras[0].clear = ClearMode::Color;
  frame_.opaque.push_back({box, Placed({0, 0, 8})});
  frame_.opaque.push_back({box, Placed({0, 0, -8})});
  frame_.opaque.push_back({box, Placed({500, 0, 8})});
  Draw();
  // The box behind the camera and the one 500 m to the side are culled, which leaves one draw call
  // with the 12 triangles of a single box.
  EXPECT_EQ(renderer_->stats().culledItems, 2);
  EXPECT_EQ(renderer_->stats().triangles, 12u);
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
  renderer_->DestroyMesh(box);
}

// At half scale the box stands where it did, drawn coarser, and the screen's items keep their
// sharp edges at full size.
TEST_F(RendererTest, ARenderScaleDrawsTheViewSmallerAndTheScreenAtFullSize) {
  MeshId box = Box(Color::red());
  frame_.opaque.push_back({box, Placed({0, 0, 8})});
  ScreenQuad quad;
  // Odd edges do not fall on whole pixels at half scale (11 would become 5.5), so a quad drawn
  // with the scaled view would show blurred or shifted edges.
  quad.rect = {11, 11, 21, 7};
  quad.color = Color::green();
  frame_.screen.push_back(quad);
  const Image full = Draw();
  renderer_->SetRenderScale(0.5f);
  const Image half = Draw();
  // Set back at once so that the scale does not stay with the renderer.
  renderer_->SetRenderScale(1.0f);
  EXPECT_TRUE(IsRed(PixelAt(half, kWidth / 2, kHeight / 2)));
  EXPECT_FALSE(IsRed(PixelAt(half, kWidth / 2 + 60, kHeight / 2)));
  // The quad's pixels, its edges included, are the same as at full scale.
  for (const auto& [x, y] : {std::pair{11, 11}, {31, 17}, {20, 14}}) {
    EXPECT_EQ(PixelAt(half, x, y).g, PixelAt(full, x, y).g);
    EXPECT_GT(PixelAt(half, x, y).g, 200);
  }
  EXPECT_LT(PixelAt(half, 32, 18).g, 200) << "just outside";
  // Along the box's edges the coarser picture shows.
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      changed += IsRed(PixelAt(full, x, y)) != IsRed(PixelAt(half, x, y));
  // Without this check a render scale that did nothing would pass as well.
  EXPECT_GT(changed, 10);
  renderer_->DestroyMesh(box);
}

TEST_F(RendererTest, ParticlesOutOfViewFadedOutOrAtTheEyeAreLeftOut) {
  frame_.cameras[0].clear = ClearMode::Color;
  const Billboard ahead{{0, 0, 10}, 3.0f, Color::white(), 0, ParticleKind::Puff, BlendMode::Alpha};
  Billboard behind = ahead, aside = ahead, faded = ahead, edge = ahead, atTheEye = ahead;
  behind.position = {0, 0, -10};
  // Half of its size is 1.5 m, more than the 1.2 m to the camera.
  atTheEye.position = {0, 0, 1.2f};  // within half its size: faded away
  aside.position = {300, 0, 10};
  faded.color.a = 0;
  // With a size of 6 its square runs from x = 5 to 11, so culling by the centre alone would lose
  // it.
  edge.position = {8.0f, 0, 10};  // its centre out of view, a corner inside
  edge.size = 6.0f;
  edge.blend = BlendMode::Additive;
  frame_.particles = {ahead, behind, aside, faded, edge, atTheEye};
  Draw();
  // These two particles take two triangles each; the larger ones in the next test are octagons of
  // six.
  EXPECT_EQ(renderer_->stats().triangles, 4u) << "the one ahead and the one reaching in";
}

// A particle is drawn over the octagon round the disc where its texels can still change a
// pixel (its looks are clear beyond the disc of half its size), and a faint one over a smaller
// one that still holds all it shows: it looks as the same particle at full strength scaled down
// pixel by pixel. A particle too faint to change a pixel is left out.
TEST_F(RendererTest, AParticleIsDrawnOverWhereItShowsAndAFaintOneOverLess) {
  struct Case {
    const char* what;
    ParticleKind kind;
    BlendMode blend;
    float strength;  // alpha, or brightness when added
  };
  const Case cases[] = {{"puff", ParticleKind::Puff, BlendMode::Alpha, 0.5f},
                        {"fading puff", ParticleKind::Puff, BlendMode::Alpha, 0.04f},
                        {"dim spark", ParticleKind::Spark, BlendMode::Additive, 0.1f},
                        {"flash", ParticleKind::Flash, BlendMode::Additive, 0.3f}};
  frame_.cameras[0].clear = ClearMode::Color;
  frame_.cameras[0].clearColor = Color::black();
  frame_.environment.fogStart = 1000;
  frame_.environment.fogEnd = 2000;
  // How far from its middle the particle's corners are drawn, in metres.
  float reach = 0;
  // The watcher writes to the local `reach` by reference, so it has to be removed before this
  // function ends.
  renderer_->WatchSprites([&reach](const SpritePass& pass) {
    for (const SpriteVertex& v : pass.vertices)
      reach = std::max(reach, Length(v.position - Vec3{0, 0, 10}));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reach = 0;
    // The reference is the particle at full strength, added to black. On black, blending with an
    // alpha of s gives the same as adding s times the colour, so one reference serves both blend
    // modes.
    const Billboard full{{0, 0, 10}, 9.0f, Color::white(), 20, c.kind, BlendMode::Additive};
    frame_.particles = {full};
    const Image whole = Draw();
    // Eight corners make a fan of 8 - 2 = 6 triangles.
    EXPECT_EQ(renderer_->stats().triangles, 6u) << "the octagon";
    // Takes the full-strength reach and zeroes the variable, so that the next draw is measured by
    // itself.
    const float fullReach = std::exchange(reach, 0.0f);
    EXPECT_LT(fullReach, 9.0f * 0.5f * 1.42f) << "inside the square";
    Billboard cut = full;
    cut.blend = c.blend;
    // Alpha blending takes its strength from alpha, additive blending from the colour, so the
    // strength goes where the mode looks for it.
    cut.color = c.blend == BlendMode::Alpha ? Color{1, 1, 1, c.strength}
                                            : Color{c.strength, c.strength, c.strength, 1};
    frame_.particles = {cut};
    const Image image = Draw();
    EXPECT_EQ(renderer_->stats().triangles, 6u);
    int worst = 0, shown = 0;
    for (size_t i = 0; i < whole.rgba.size(); i += 4) {
      shown += image.rgba[i] > 0;
      // A pixel of 200 at full strength should be 8 at a strength of 0.04. If the smaller octagon
      // cut off something visible, the difference there would exceed the one level allowed below.
      const int expected = static_cast<int>(std::lround(whole.rgba[i] * c.strength));
      worst = std::max(worst, std::abs(image.rgba[i] - expected));
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(shown, 1000) << "it shows";
    // This holds for the strengths 0.04 and 0.1; at 0.3 and 0.5 the shape need not shrink
    // noticeably.
    if (c.strength < 0.2f) {
      EXPECT_LT(reach, fullReach * 0.95f) << "faint: a smaller octagon";
    }
  }
  renderer_->WatchSprites({});
  // The brightest texel would change a pixel by 255 x 0.001, about a quarter of a level.
  const Billboard unseen{{0, 0, 10}, 9.0f, {1, 1, 1, 0.001f}, 0, ParticleKind::Puff,
                         BlendMode::Alpha};
  frame_.particles = {unseen};
  Draw();
  EXPECT_EQ(renderer_->stats().triangles, 0u) << "too faint to change a pixel";
}

TEST_F(RendererTest, CamerasDrawIntoTheirViewports) {
  Camera inset = frame_.cameras[0];
  // The upper right quarter, as shares of the window counted from the bottom-left.
  inset.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
  inset.clear = ClearMode::Color;
  inset.clearColor = {0, 1, 1, 1};
  frame_.cameras.push_back(inset);
  Image image = Draw();
  // The middle of the inset must have its plain clear colour; the point to its left, at the same
  // height, must still show the first camera's sky.
  Rgb inside = PixelAt(image, kWidth * 0.75f, kHeight * 0.75f);
  Rgb outside = PixelAt(image, kWidth * 0.25f, kHeight * 0.75f);
  EXPECT_EQ(inside.r, 0);
  EXPECT_EQ(inside.g, 255);
  EXPECT_NE(outside.g, 255);
}

TEST_F(RendererTest, ParticlesBarsAndScreenItemsShow) {
  frame_.cameras[0].clear = ClearMode::Color;
  frame_.particles.push_back(
      {{0, 0, 10}, 3.0f, Color::white(), 0, ParticleKind::Flash, BlendMode::Additive});
  // The bar is 3 m wide about x = -3 and half full, so green runs from -4.5 to its centre and
  // black from there to -1.5.
  frame_.bars.push_back({{-3, 1.5f, 10}, {3, 0.6f}, 0.5f, Color::black(), Color::green()});
  ScreenQuad quad;
  quad.rect = {10, 10, 40, 20};
  quad.color = Color::red();
  frame_.screen.push_back(quad);
  ScreenText text;
  text.text = "HUD";
  text.rect = {200, 10, 110, 40};
  text.pixelSize = 32;
  text.font = FontFace::HudBold;
  text.color = Color::yellow();
  frame_.screen.push_back(text);
  Image image = Draw();

  Rgb flash = PixelAt(image, kWidth / 2, kHeight / 2);
  EXPECT_GT(flash.r + flash.g + flash.b, 600);
  Rect viewport{0, 0, kWidth, kHeight};
  Vec3 fillEnd = WorldToScreen(frame_.cameras[0], viewport, {-3.0f, 1.5f, 10});
  Vec3 barLeft = WorldToScreen(frame_.cameras[0], viewport, {-4.0f, 1.5f, 10});
  Vec3 barRight = WorldToScreen(frame_.cameras[0], viewport, {-2.0f, 1.5f, 10});
  // Half way between x = -4 and -3 lies in the filled part; half way between -3 and -2, below, in
  // the empty one.
  EXPECT_GT(PixelAt(image, (barLeft.x + fillEnd.x) / 2, fillEnd.y).g, 200) << "filled half";
  EXPECT_LT(PixelAt(image, (barRight.x + fillEnd.x) / 2, fillEnd.y).g, 30) << "empty half";
  EXPECT_TRUE(IsRed(PixelAt(image, 30, 20)));

  int ink = 0;
  for (int x = 200; x < 310; ++x) {
    for (int y = 10; y < 50; ++y) {
      Rgb c = PixelAt(image, static_cast<float>(x), static_cast<float>(y));
      // Counts strongly yellow pixels in the text's rectangle; the softened edges of letters are
      // left out.
      ink += c.r > 200 && c.g > 180 && c.b < 60;
    }
  }
  EXPECT_GT(ink, 100) << "yellow letters";
}

// A large picture with a clear middle (the hit flash's rim) is drawn as the bands round the
// middle, and covers the window exactly as drawn whole: the turned copy (a full turn) is.
TEST_F(RendererTest, APictureWithAClearMiddleLooksTheSameDrawnAsItsFrame) {
  Image rim(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The distance from the middle is measured as a square: 0 at the centre and 31.5 / 32 = 0.98
      // in the outermost texels.
      const float r = std::max(std::abs(x + 0.5f - 32), std::abs(y + 0.5f - 32)) / 32;
      uint8_t* p = rim.pixel(x, y);
      // Red changes along x and green along y, so a band with shifted texture coordinates shows as
      // a colour difference.
      p[0] = static_cast<uint8_t>(40 + 3 * x);
      p[1] = static_cast<uint8_t>(200 - 2 * y);
      p[2] = 90;
      // Clear up to 0.55, then rising towards the edge; the outermost texels reach an alpha of
      // about 246.
      p[3] = r < 0.55f ? 0 : static_cast<uint8_t>(255 * (r - 0.55f) / 0.45f);
    }
  const TextureId texture =
      renderer_->CreateTexture(rim, {.smooth = true, .mipmaps = true, .repeat = false});
  frame_.cameras[0].clear = ClearMode::Color;
  frame_.cameras[0].clearColor = {0.2f, 0.3f, 0.4f, 1};
  // A turn of 360 degrees puts the picture where 0 does, but keeps it from being split into bands.
  // That gives a reference made from the same texture.
  auto drawn = [&](float rotation) {
    ScreenQuad quad;
    quad.rect = {0, 0, kWidth, kHeight};
    quad.color = {1, 1, 1, 0.8f};
    quad.texture = texture;
    quad.rotation = rotation;
    frame_.screen = {quad};
    return Draw();
  };
  const Image whole = drawn(360);
  // The counts belong to the latest frame, so they are read before the next Draw.
  const int wholeTriangles = static_cast<int>(renderer_->stats().triangles);
  const Image banded = drawn(0);
  // Four bands of two triangles make 8 instead of the 2 of a single quad: 6 more.
  EXPECT_EQ(static_cast<int>(renderer_->stats().triangles), wholeTriangles + 6) << "four bands";
  int worst = 0;
  for (size_t i = 0; i < whole.rgba.size(); ++i)
    worst = std::max(worst, std::abs(whole.rgba[i] - banded.rgba[i]));
  EXPECT_LE(worst, 1);
  // The clear colour's blue is 0.4 x 255 = 102 and the picture's is 90, so a pixel the rim covers
  // cannot stay at 102.
  EXPECT_NE(PixelAt(banded, 2, 2).b, 102) << "the rim shows";
  const Rgb middle = PixelAt(banded, kWidth / 2, kHeight / 2);
  EXPECT_EQ(middle.b, 102) << "the middle keeps the clear colour";
  renderer_->DestroyTexture(texture);
}

// Shrunk on the screen, a picture shows the mean of its texels: a fine red and blue checker,
// drawn at an eighth of its size, is purple (a missing or wrongly averaged smaller copy would
// show black, red or blue).
TEST_F(RendererTest, AShrunkenPictureShowsTheMeanOfItsTexels) {
  Image checker(64, 32);
  for (int y = 0; y < checker.height; ++y)
    for (int x = 0; x < checker.width; ++x) {
      uint8_t* p = checker.pixel(x, y);
      const bool red = (x + y) % 2 == 0;
      p[0] = red ? 255 : 0;
      p[1] = 0;
      p[2] = red ? 0 : 255;
      p[3] = 255;
    }
  const TextureId texture = renderer_->CreateTexture(checker);
  frame_.cameras[0].clear = ClearMode::Color;
  frame_.cameras[0].clearColor = Color::green();
  ScreenQuad quad;
  // 64 x 32 texels on 8 x 4 pixels put 8 x 8 texels, 32 red and 32 blue, on one pixel: a mean of
  // 127.5 in both channels.
  quad.rect = {100, 100, 8, 4};
  quad.color = Color::white();
  quad.texture = texture;
  frame_.screen = {quad};
  const Image image = Draw();
  for (const auto& [x, y] : {std::pair{101.5f, 101.5f}, std::pair{106.5f, 102.5f}}) {
    const Rgb c = PixelAt(image, x, y);
    EXPECT_NEAR(c.r, 128, 12) << x << "," << y;
    // Green would be the background showing through.
    EXPECT_LT(c.g, 10);
    EXPECT_NEAR(c.b, 128, 12);
  }
  renderer_->DestroyTexture(texture);
}

TEST_F(RendererTest, TextFollowsAChangedFontFile) {
  frame_.cameras[0].clear = ClearMode::Color;
  ScreenText text;
  text.text = "MMMM";
  text.rect = {10, 10, 300, 60};
  text.pixelSize = 48;
  text.font = FontFace::Hud;
  frame_.screen.push_back(text);
  // A fresh frame is drawn for each count, so the text goes through the font library's current
  // file.
  auto ink = [&] {
    Image image = Draw();
    int count = 0;
    for (int x = 10; x < 310; ++x) {
      for (int y = 10; y < 70; ++y) count += PixelAt(image, x, y).r > 128;
    }
    return count;
  };
  int hud = ink();
  // The face already has an atlas at this size from the first count; setting a file must drop it,
  // or the old glyphs would be drawn again.
  renderer_->fonts().SetFile(FontFace::Hud, FontLibrary::DefaultFile(FontFace::SansBold));
  int bold = ink();
  // Restores the default file, both for the last comparison and to leave the renderer's fonts as
  // they were.
  renderer_->fonts().SetFile(FontFace::Hud, FontLibrary::DefaultFile(FontFace::Hud));
  EXPECT_GT(hud, 500);
  EXPECT_NE(bold, hud) << "the new face's glyphs, not the old atlas";
  EXPECT_EQ(ink(), hud);
}

TEST_F(RendererTest, ScreenshotWritesThePicture) {
  // The frame has just its camera, so the picture written is the sky.
  Image image = Draw();
  std::filesystem::path path = std::filesystem::temp_directory_path() / "sky_renderer_shot.png";
  std::string error;
  ASSERT_TRUE(image.WritePng(path.string(), error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace sky::gfx
