#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/frame_desc.h"
#include "platform/math.h"

namespace sky::gfx {

// One glyph on screen: where (pixels from the bottom-left) and which part of the atlas image
// (v = 0 at the image's bottom row).
struct GlyphQuad {
  Rect rect;
  Rect uv;
};

// The glyphs of one font baked at one pixel size into an image of coverage, one byte a pixel
// (drawn as white whose alpha is the coverage). Covers Latin-1 and a few symbols; other
// characters show as '?'. Pure CPU.
class FontAtlas {
 public:
  // Bakes from the bytes of a TrueType or OpenType (CFF) file. nullptr with error on failure.
  static std::unique_ptr<FontAtlas> Bake(std::span<const uint8_t> fontFile, int pixelSize,
                                         std::string& error);

  // The baked atlas as bytes, and back: nullptr when the bytes are not whole.
  std::vector<uint8_t> Save() const;
  static std::unique_ptr<FontAtlas> Load(std::span<const uint8_t> bytes);

  int pixelSize() const { return pixelSize_; }
  float ascent() const { return ascent_; }    // above the baseline, positive
  float descent() const { return descent_; }  // below the baseline, negative
  float lineAdvance() const { return ascent_ - descent_ + lineGap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // width * height bytes, rows from top to bottom.
  const std::vector<uint8_t>& coverage() const { return coverage_; }

  // Width of the widest line and height of the block of lines.
  Vec2 Measure(std::string_view text) const;
  // Appends a quad per visible glyph of text, aligned inside rect. Lines are centred or
  // right-aligned one by one; glyphs land on whole pixels.
  void Layout(std::string_view text, const Rect& rect, HAlign hAlign, VAlign vAlign,
              std::vector<GlyphQuad>& out) const;

 private:
  struct Glyph {
    float left, top, right, bottom;  // box around the pen on the baseline, y up
    Rect uv;
    float advance;
  };

  FontAtlas() = default;
  const Glyph& Find(uint32_t codepoint) const;
  float LineWidth(std::string_view line) const;

  int pixelSize_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> coverage_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

}  // namespace sky::gfx
