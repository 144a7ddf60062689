/*
 * Paints each texture in the size table and checks its size, colours and opacity; an unknown name
 * must give an image of no width.
 */
#include "engine/gfx/named_textures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sky::gfx {
namespace {

TEST(NamedTexturesTest, EachPictureIsPaintedAtTheSizeTheTableGives) {
  // With an empty table the loop below would check nothing and still pass.
  ASSERT_FALSE(NamedTextureSizes().empty());
  for (const NamedTextureSize& t : NamedTextureSizes()) {
    const Image image = MakeNamedTexture(t.name);
    EXPECT_EQ(image.width, t.width) << t.name;
    EXPECT_EQ(image.height, t.height) << t.name;
    // A paint scheme, not a flat colour: more than one colour, every pixel opaque.
    std::set<uint32_t> colours;
    bool opaque = true;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.pixel(x, y);
        // Packing red, green and blue into one number lets the set count distinct colours.
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        opaque = opaque && p[3] == 255;
      }
    EXPECT_GE(colours.size(), 2u) << t.name;
    EXPECT_TRUE(opaque) << t.name;
  }
  EXPECT_EQ(MakeNamedTexture("no_such_paint").width, 0);
}

}  // namespace
}  // namespace sky::gfx
