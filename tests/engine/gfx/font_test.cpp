/*
 * Bakes atlases from real font files and checks their ink, text measuring, glyph layout and the
 * copy kept on disk. A FontLibrary picks a file for a face, then bakes an atlas for a pixel size
 * or finds the one it has; Measure and Layout work on that atlas. The tests use the returned atlas
 * pointers while the library that gave them is still in scope. Heights follow y up, so ascent is
 * positive and descent negative.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/base/file_cache.h"
#include "engine/gfx/font_atlas.h"
#include "engine/gfx/font_library.h"

namespace sky::gfx {
namespace {

// The extent of laid-out glyphs.
Rect Bounds(const std::vector<GlyphQuad>& glyphs) {
  // The limits start inside out so that the first glyph replaces them. An empty list would give a
  // width of -2e9, which is why the caller checks the glyph count first.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const GlyphQuad& g : glyphs) {
    x0 = std::min(x0, g.rect.xMin());
    y0 = std::min(y0, g.rect.yMin());
    x1 = std::max(x1, g.rect.xMax());
    y1 = std::max(y1, g.rect.yMax());
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(FontTest, EveryGameFaceBakesWithInk) {
  // B612 is an OpenType font with CFF outlines; DejaVu is TrueType.
  FontLibrary fonts;
  for (FontFace face : {FontFace::Sans, FontFace::SansBold, FontFace::Hud, FontFace::HudBold}) {
    const FontAtlas* atlas = fonts.Atlas(face, 24);
    ASSERT_NE(atlas, nullptr) << FontLibrary::DefaultFile(face);
    EXPECT_EQ(atlas->pixelSize(), 24);
    EXPECT_GT(atlas->ascent(), 0);
    EXPECT_LT(atlas->descent(), 0);
    size_t ink = 0;
    EXPECT_EQ(atlas->coverage().size(), static_cast<size_t>(atlas->width()) * atlas->height());
    // Texels above half coverage count as ink, so a blank or very faint sheet fails.
    for (uint8_t c : atlas->coverage()) ink += c > 128;
    EXPECT_GT(ink, 2000u) << FontLibrary::DefaultFile(face);
  }
}

TEST(FontTest, AtlasesAreCachedPerPixelSize) {
  FontLibrary fonts;
  const FontAtlas* a = fonts.Atlas(FontFace::Hud, 18);
  // A fractional size shares the atlas of the whole size next to it: 18.2 must give the very
  // pointer made for 18, not a second bake.
  EXPECT_EQ(fonts.Atlas(FontFace::Hud, 18.2f), a);
  const FontAtlas* big = fonts.Atlas(FontFace::Hud, 64);
  EXPECT_NE(big, a);
  EXPECT_EQ(big->pixelSize(), 64);
  // 64 / 18 is about 3.6, so asking for more than 3 leaves room for advances that do not scale
  // exactly.
  EXPECT_GT(fonts.MeasureText(FontFace::Hud, 64, "ALT 120").x,
            fonts.MeasureText(FontFace::Hud, 18, "ALT 120").x * 3);
}

TEST(FontTest, MissingFontFallsBackToSans) {
  FontLibrary fonts;
  fonts.SetFile(FontFace::Hud, "/nonexistent/font.otf");
  const FontAtlas* atlas = fonts.Atlas(FontFace::Hud, 20);
  ASSERT_NE(atlas, nullptr);
  // Equal widths show that the fallback is the Sans face at the size asked for, not just some
  // atlas.
  EXPECT_EQ(atlas->Measure("Skyfang").x, fonts.MeasureText(FontFace::Sans, 20, "Skyfang").x);

  std::string error;
  // Bytes that are no font at all must give null and a message; the string starts empty, so text
  // in it can only come from Bake.
  std::vector<uint8_t> junk(100, 7);
  EXPECT_EQ(FontAtlas::Bake(junk, 20, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(FontTest, MeasureCountsLinesAndCharacters) {
  FontLibrary fonts;
  const FontAtlas& f = *fonts.Atlas(FontFace::Sans, 20);
  Vec2 one = f.Measure("Hello");
  EXPECT_GT(one.x, 20);
  EXPECT_EQ(one.y, f.ascent() - f.descent());
  Vec2 two = f.Measure("Hello\nHello, world");
  EXPECT_EQ(two.y, one.y + f.lineAdvance());
  // The width of a block is that of its widest line, not the sum of the lines.
  EXPECT_EQ(two.x, f.Measure("Hello, world").x);
  EXPECT_EQ(f.Measure("").x, 0);
  // Latin-1 is there; characters outside the atlas and broken UTF-8 show as '?'.
  EXPECT_EQ(f.Measure("\xE2\x98\x83").x, f.Measure("?").x);
  // A lead byte with nothing after it counts as one broken character; with its second byte, as
  // below, it is é and has a width of its own.
  EXPECT_EQ(f.Measure("\xC3").x, f.Measure("?").x);
  EXPECT_NE(f.Measure("\xC3\xA9").x, f.Measure("?").x);
}

TEST(FontTest, LayoutAlignsInsideTheRect) {
  FontLibrary fonts;
  const FontAtlas& f = *fonts.Atlas(FontFace::Sans, 20);
  const Rect box{100, 200, 400, 100};
  struct Case {
    HAlign h;
    VAlign v;
  };
  for (Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Middle},
                 Case{HAlign::Right, VAlign::Bottom}}) {
    std::vector<GlyphQuad> glyphs;
    f.Layout("Wing", box, c.h, c.v, glyphs);
    ASSERT_EQ(glyphs.size(), 4u);
    Rect ink = Bounds(glyphs);
    Vec2 size = f.Measure("Wing");
    switch (c.h) {
      case HAlign::Left:
        // Three pixels allow for the blank margin beside a letter and for moving glyphs to whole
        // pixels.
        EXPECT_NEAR(ink.xMin(), box.xMin(), 3);
        break;
      case HAlign::Center:
        EXPECT_NEAR(ink.center().x, box.center().x, 3);
        break;
      case HAlign::Right:
        EXPECT_NEAR(ink.xMax(), box.xMax(), 3);
        break;
    }
    // Capitals reach from the baseline nearly to the ascent line.
    float blockTop = c.v == VAlign::Top      ? box.yMax()
                     : c.v == VAlign::Middle ? box.center().y + size.y / 2
                                             : box.yMin() + size.y;
    // The text block hangs down from blockTop by size.y. For Top that is y = 300, for Bottom 200 +
    // size.y, and the ink has to stay inside it with one pixel to spare.
    EXPECT_LE(ink.yMax(), blockTop + 1);
    EXPECT_GT(ink.yMax(), blockTop - f.ascent() * 0.4f);
    EXPECT_GE(ink.yMin(), blockTop - size.y - 1);
    for (const GlyphQuad& g : glyphs) {
      EXPECT_EQ(g.rect.x, std::round(g.rect.x)) << "glyphs sit on whole pixels";
      EXPECT_GE(g.uv.xMin(), 0);
      EXPECT_LE(g.uv.yMax(), 1);
    }
  }
  std::vector<GlyphQuad> lines;
  f.Layout("A\nA", box, HAlign::Left, VAlign::Top, lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rect.y - lines[1].rect.y, f.lineAdvance()) << "second line below the first";
}

}  // namespace
}  // namespace sky::gfx

namespace sky::gfx {
namespace {

// Laid-out glyphs of a line, for comparing two atlases.
std::vector<GlyphQuad> Laid(const FontAtlas& atlas) {
  std::vector<GlyphQuad> glyphs;
  // The text mixes one-, two- and three-byte characters, so the comparison covers more than plain
  // ASCII.
  atlas.Layout("ALT 120 é?€", {0, 0, 400, 60}, HAlign::Center, VAlign::Middle, glyphs);
  return glyphs;
}

// A baked atlas kept in the cache and read back lays text out and shows it exactly as baked; a
// later run reads it instead of baking, unless the font file changed; bytes that are not whole
// never make an atlas.
TEST(FontTest, AKeptAtlasComesBackAsBakedAndDamagedBytesAreRefused) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("skyfang-font-cache-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  FontLibrary baking;
  baking.KeepIn(FileCache(folder));
  const FontAtlas* baked = baking.Atlas(FontFace::Hud, 21);
  ASSERT_NE(baked, nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder / "font-2-21.bin"));
  // A second library has no atlas in memory, so it has to turn to the folder.
  FontLibrary reading;
  reading.KeepIn(FileCache(folder));
  const FontAtlas* read = reading.Atlas(FontFace::Hud, 21);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->coverage(), baked->coverage());
  EXPECT_EQ(read->width(), baked->width());
  EXPECT_EQ(read->ascent(), baked->ascent());
  EXPECT_EQ(read->lineAdvance(), baked->lineAdvance());
  const auto a = Laid(*baked), b = Laid(*read);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].rect, b[i].rect);
    EXPECT_EQ(a[i].uv, b[i].uv);
  }

  // The face's file changed (another font in its place): its atlas is baked from the new one.
  const std::filesystem::path file = folder / "face.ttf";
  // copy_file makes no directories; the folder is there because the first library has already kept
  // an atlas in it.
  std::filesystem::copy_file(FontLibrary::DefaultFile(FontFace::Hud), file);
  FontLibrary before;
  before.KeepIn(FileCache(folder));
  before.SetFile(FontFace::Hud, file.string());
  const std::vector<uint8_t> old = before.Atlas(FontFace::Hud, 21)->coverage();
  // Path, face and size stay the same and just the contents change, so a cache that went by those
  // three would hand back the old atlas.
  std::filesystem::copy_file(FontLibrary::DefaultFile(FontFace::Sans), file,
                             std::filesystem::copy_options::overwrite_existing);
  FontLibrary after;
  after.KeepIn(FileCache(folder));
  after.SetFile(FontFace::Hud, file.string());
  // This library has no cache folder, so its atlas is a plain bake of the new file to compare
  // with.
  FontLibrary fresh;
  fresh.SetFile(FontFace::Hud, file.string());
  EXPECT_NE(after.Atlas(FontFace::Hud, 21)->coverage(), old);
  EXPECT_EQ(after.Atlas(FontFace::Hud, 21)->coverage(), fresh.Atlas(FontFace::Hud, 21)->coverage());
  std::filesystem::remove_all(folder);

  const std::vector<uint8_t> whole = baked->Save();
  ASSERT_NE(FontAtlas::Load(whole), nullptr);
  std::vector<uint8_t> shorter(whole.begin(), whole.end() - 1), longer = whole;
  longer.push_back(0);
  std::vector<uint8_t> huge = whole;
  // The number of bytes stays right here, so Load has to refuse the value itself.
  huge[16] = 0xff;  // the width: past any atlas
  const std::vector<uint8_t> header(whole.begin(), whole.begin() + 30);
  for (const auto& bytes : {shorter, longer, huge, header, std::vector<uint8_t>{}})
    EXPECT_EQ(FontAtlas::Load(bytes), nullptr) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace sky::gfx
