/*
 * Writes a tiny image as PNG, reads it back with a separate decoder, and probes the built-in
 * textures at chosen pixels. Row 0 is the top row here, and alpha is the fourth byte of a pixel.
 */
#include "engine/gfx/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/gfx/procedural_textures.h"

namespace sky::gfx {
namespace {

TEST(ImageTest, PngKeepsPixelsAndRowOrder) {
  Image image(3, 2);
  image.pixel(0, 0)[0] = 255;  // top-left red
  image.pixel(2, 1)[2] = 255;  // bottom-right blue
  // Alpha sits at bytes 3, 7, 11 and so on; setting it makes the image opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  std::filesystem::path path = std::filesystem::temp_directory_path() / "sky_image_test.png";
  std::string error;
  ASSERT_TRUE(image.WritePng(path.string(), error)) << error;

  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels gives RGBA whatever the file stores, so the 3 x 2 x 4 = 24 bytes can be
  // compared directly.
  stbi_uc* read = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), read));
  stbi_image_free(read);
  std::filesystem::remove(path);

  image.FlipRows();
  // Flipping swaps rows 0 and 1 and leaves columns alone: red moves from (0, 0) to (0, 1), blue
  // from (2, 1) to (2, 0).
  EXPECT_EQ(image.pixel(0, 1)[0], 255);
  EXPECT_EQ(image.pixel(2, 0)[2], 255);

  // An image without pixels is refused, and a failed write names the path in its message.
  EXPECT_FALSE(Image().WritePng(path.string(), error));
  EXPECT_FALSE(image.WritePng("/nonexistent/dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos);
}

TEST(ImageTest, BuiltinTexturesHaveTheirShapes) {
  auto alpha = [](const Image& image, int x, int y) { return image.pixel(x, y)[3]; };
  Image brackets = MakeBuiltinTexture(BuiltinTexture::LockBracket);
  int n = brackets.width;
  EXPECT_EQ(alpha(brackets, n / 2, n / 2), 0) << "open in the middle";
  EXPECT_EQ(alpha(brackets, n / 2, 4), 0) << "open along the middle of each side";
  EXPECT_GT(alpha(brackets, 4, 4), 200) << "closed at the corners";

  Image locked = MakeBuiltinTexture(BuiltinTexture::LockedSquare);
  n = locked.width;
  EXPECT_GT(alpha(locked, n / 2, 4), 200) << "a whole square";
  EXPECT_EQ(locked.pixel(n / 2, 4)[0], 255);
  EXPECT_LT(locked.pixel(n / 2, 4)[1], 64) << "red";

  Image blip = MakeBuiltinTexture(BuiltinTexture::RadarBlip);
  EXPECT_EQ(alpha(blip, blip.width / 2, blip.height / 2), 255);
  EXPECT_EQ(alpha(blip, 0, 0), 0) << "round, not square";

  Image padlock = MakeBuiltinTexture(BuiltinTexture::Padlock);  // 32 pixels, rows down
  EXPECT_GT(alpha(padlock, 8, 22), 200) << "a solid body below";
  EXPECT_EQ(alpha(padlock, 16, 19), 0) << "with a keyhole";
  EXPECT_GT(alpha(padlock, 16, 4), 200) << "the top of the shackle";
  EXPECT_EQ(alpha(padlock, 16, 10), 0) << "open under the shackle";
  EXPECT_EQ(alpha(padlock, 1, 1), 0);

  Image atlas = MakeParticleAtlas(32);
  // Three kinds side by side in cells of 32 pixels make 96.
  EXPECT_EQ(atlas.width, 96);
  for (ParticleKind kind : {ParticleKind::Puff, ParticleKind::Spark, ParticleKind::Flash}) {
    Rect uv = ParticleAtlasUv(kind);
    // Texture coordinates run from 0 to 1 over the whole atlas; the middle cell's centre, 0.5,
    // becomes column 48. Row 16 is half way down.
    int cx = static_cast<int>(uv.center().x * atlas.width);
    EXPECT_GT(alpha(atlas, cx, 16), 200) << "bright middle";
    EXPECT_LT(alpha(atlas, static_cast<int>(uv.xMin() * atlas.width), 0), 8) << "faded edge";
  }
}

}  // namespace
}  // namespace sky::gfx
