/*
 * Renders a font into one coverage sheet with a table of glyph boxes, and lays text out as quads
 * over it. An atlas comes from Bake, which rasterises the font, or from Load, which reads back the
 * bytes Save wrote. Measure and Layout decode UTF-8 and share LineWidth, so alignment matches the
 * measured size. Heights run upward from the baseline.
 */
#include "engine/gfx/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace sky::gfx {
namespace {

struct CodeRange {
  uint32_t first;
  int count;
};

// Latin-1 and the dashes, bullet, ellipsis and arrows menus and the HUD use.
constexpr CodeRange kRanges[] = {{32, 95},    {160, 96},   {0x2013, 2},
                                 {0x2022, 1}, {0x2026, 1}, {0x2190, 4}};

// Next code point of UTF-8 text; malformed bytes come out as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  // i moves past the lead byte at once, so every call makes progress, even on bad input.
  uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  // A stray continuation byte, or a sequence cut off by the end of the text, uses up just this one
  // byte.
  if (extra < 0 || i + static_cast<size_t>(extra) > text.size()) return '?';
  // For the bytes C3 A9 the mask is 0x1F: C3 gives 3, then 3 << 6 | 0x29 is 0xE9.
  uint32_t cp = lead & (0x3Fu >> extra);
  for (int k = 0; k < extra; ++k) {
    uint8_t b = byte(i);
    // The offending byte is not consumed, so it is read as a lead byte next time.
    if ((b & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (b & 0x3Fu);
    ++i;
  }
  return cp;
}

// Calls fn at least once: empty text is one empty line, and a final newline adds another, matching
// LineCount.
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    fn(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

int LineCount(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(std::span<const uint8_t> fontFile, int pixelSize,
                                           std::string& error) {
  stbtt_fontinfo info;
  int offset = stbtt_GetFontOffsetForIndex(fontFile.data(), 0);
  if (fontFile.empty() || offset < 0 || !stbtt_InitFont(&info, fontFile.data(), offset)) {
    error = "not a font file stb_truetype can read";
    return nullptr;
  }
  pixelSize = std::clamp(pixelSize, 4, 256);
  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  atlas->pixelSize_ = pixelSize;
  // The positive font_size given to the packer below means this same pixel-height scale, which
  // keeps the metrics in step with the glyphs.
  float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  atlas->ascent_ = std::round(static_cast<float>(ascent) * scale);
  atlas->descent_ = std::round(static_cast<float>(descent) * scale);
  atlas->lineGap_ = std::round(static_cast<float>(lineGap) * scale);

  constexpr size_t kRangeCount = std::size(kRanges);
  std::vector<std::vector<stbtt_packedchar>> packed(kRangeCount);
  std::vector<stbtt_pack_range> ranges(kRangeCount);
  for (size_t r = 0; r < kRangeCount; ++r) {
    packed[r].resize(static_cast<size_t>(kRanges[r].count));
    ranges[r] = {};
    ranges[r].font_size = static_cast<float>(pixelSize);
    ranges[r].first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
    ranges[r].num_chars = kRanges[r].count;
    // stb_truetype writes its results into these vectors, so they must not be resized after this.
    ranges[r].chardata_for_range = packed[r].data();
  }

  // Grow the sheet until every glyph fits.
  int width = 256, height = 256;
  std::vector<uint8_t> coverage;
  while (true) {
    // Resized for each try, as the sheet grows one side at a time: 256 x 256, 512 x 256, 512 x
    // 512.
    coverage.assign(static_cast<size_t>(width) * height, 0);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, coverage.data(), width, height, 0, 1, nullptr)) {
      error = "cannot start packing glyphs";
      return nullptr;
    }
    int ok = stbtt_PackFontRanges(&context, fontFile.data(), offset, ranges.data(),
                                  static_cast<int>(kRangeCount));
    stbtt_PackEnd(&context);
    if (ok) break;
    // The sides take turns doubling, so 4096 x 4096 is the last size tried.
    if (width >= 4096 && height >= 4096) {
      error = "glyphs do not fit in a 4096 pixel atlas";
      return nullptr;
    }
    (width <= height ? width : height) *= 2;
  }

  atlas->width_ = width;
  atlas->height_ = height;
  atlas->coverage_ = std::move(coverage);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  for (size_t r = 0; r < kRangeCount; ++r) {
    for (int k = 0; k < kRanges[r].count; ++k) {
      const stbtt_packedchar& c = packed[r][static_cast<size_t>(k)];
      Glyph g;
      g.left = c.xoff;
      g.right = c.xoff2;
      // stb_truetype measures downward from the baseline; the sign flips so that up is positive.
      g.top = -c.yoff;
      g.bottom = -c.yoff2;
      g.advance = c.xadvance;
      // Image rows run top to bottom; v = 0 is the bottom row once uploaded.
      g.uv = {c.x0 / w, 1.0f - c.y1 / h, (c.x1 - c.x0) / w, (c.y1 - c.y0) / h};
      atlas->glyphs_[kRanges[r].first + static_cast<uint32_t>(k)] = g;
    }
  }
  return atlas;
}

namespace {

// Little-endian numbers after one another.
class Writer {
 public:
  void Int(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Copies the bit pattern, so a float survives a round trip exactly.
  void Float(float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, sizeof v);
    Int(v);
  }
  std::vector<uint8_t> out;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Int(uint32_t& v) {
    // at_ never passes the size, so this subtraction cannot wrap.
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
    return true;
  }
  bool Float(float& f) {
    uint32_t v = 0;
    if (!Int(v)) return false;
    std::memcpy(&f, &v, sizeof f);
    // Infinity and NaN would spoil later layout sums, so they make the load fail.
    return std::isfinite(f);
  }
  size_t left() const { return bytes_.size() - at_; }
  std::span<const uint8_t> Rest() const { return bytes_.subspan(at_); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

// Seven four-byte header fields, then 40 bytes for each glyph, then one byte a pixel; Load must
// read the same order.
std::vector<uint8_t> FontAtlas::Save() const {
  Writer w;
  w.Int(static_cast<uint32_t>(pixelSize_));
  w.Float(ascent_);
  w.Float(descent_);
  w.Float(lineGap_);
  w.Int(static_cast<uint32_t>(width_));
  w.Int(static_cast<uint32_t>(height_));
  w.Int(static_cast<uint32_t>(glyphs_.size()));
  for (const auto& [codepoint, g] : glyphs_) {
    w.Int(codepoint);
    for (float f : {g.left, g.top, g.right, g.bottom, g.uv.x, g.uv.y, g.uv.width, g.uv.height,
                    g.advance})
      w.Float(f);
  }
  w.out.insert(w.out.end(), coverage_.begin(), coverage_.end());
  // A member is not moved on return by itself; without std::move the bytes would be copied.
  return std::move(w.out);
}

std::unique_ptr<FontAtlas> FontAtlas::Load(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  uint32_t size = 0, width = 0, height = 0, count = 0;
  if (!r.Int(size) || !r.Float(atlas->ascent_) || !r.Float(atlas->descent_) ||
      !r.Float(atlas->lineGap_) || !r.Int(width) || !r.Int(height) || !r.Int(count))
    return nullptr;
  // A glyph takes 4 + 9 * 4 = 40 bytes, so a count the remaining bytes cannot hold is refused
  // before the loop.
  if (size == 0 || size > 4096 || width == 0 || width > 4096 || height == 0 || height > 4096 ||
      count > r.left() / 40)
    return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t codepoint = 0;
    Glyph g{};
    if (!r.Int(codepoint)) return nullptr;
    for (float* f : {&g.left, &g.top, &g.right, &g.bottom, &g.uv.x, &g.uv.y, &g.uv.width,
                     &g.uv.height, &g.advance})
      if (!r.Float(*f)) return nullptr;
    atlas->glyphs_[codepoint] = g;
  }
  // Layout falls back on '?' for characters it lacks.
  if (!atlas->glyphs_.contains('?') || r.left() != size_t{width} * height) return nullptr;
  atlas->pixelSize_ = static_cast<int>(size);
  atlas->width_ = static_cast<int>(width);
  atlas->height_ = static_cast<int>(height);
  const auto rest = r.Rest();
  atlas->coverage_.assign(rest.begin(), rest.end());
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  // at would throw if '?' were missing; Bake's first range, 32 to 126, includes it (63), and Load
  // checks for it.
  return it != glyphs_.end() ? it->second : glyphs_.at('?');
}

float FontAtlas::LineWidth(std::string_view line) const {
  float width = 0;
  for (size_t i = 0; i < line.size();) width += Find(NextCodepoint(line, i)).advance;
  // An advance sum of 40.2 gives 41, so the width is never less than the advances.
  return std::ceil(width);
}

Vec2 FontAtlas::Measure(std::string_view text) const {
  float width = 0;
  ForEachLine(text, [&](std::string_view line) { width = std::max(width, LineWidth(line)); });
  // descent_ is normally negative: with ascent 20 and descent -5 one line is 25 high, and each
  // further line adds lineAdvance().
  float height = ascent_ - descent_ + static_cast<float>(LineCount(text) - 1) * lineAdvance();
  return {width, height};
}

void FontAtlas::Layout(std::string_view text, const Rect& rect, HAlign hAlign, VAlign vAlign,
                       std::vector<GlyphQuad>& out) const {
  float block = Measure(text).y;
  float baseline = 0;
  // For a rect from y 0 to 100, ascent 20, descent -5 and one line, the block is 25 high: Top
  // gives 80, Middle 42.5 and Bottom 5, before rounding.
  switch (vAlign) {
    case VAlign::Top:
      baseline = rect.yMax() - ascent_;
      break;
    case VAlign::Middle:
      baseline = rect.center().y + block * 0.5f - ascent_;
      break;
    case VAlign::Bottom:
      baseline = rect.yMin() + block - ascent_;
      break;
  }
  baseline = std::round(baseline);
  ForEachLine(text, [&](std::string_view line) {
    float width = LineWidth(line);
    float pen = rect.xMin();
    if (hAlign == HAlign::Center) pen = rect.center().x - width * 0.5f;
    if (hAlign == HAlign::Right) pen = rect.xMax() - width;
    pen = std::round(pen);
    for (size_t i = 0; i < line.size();) {
      const Glyph& g = Find(NextCodepoint(line, i));
      // A space has no area: it adds no quad, only its advance.
      if (g.right > g.left && g.top > g.bottom) {
        float x = std::round(pen + g.left);
        float y = baseline + g.bottom;
        out.push_back({{x, y, g.right - g.left, g.top - g.bottom}, g.uv});
      }
      pen += g.advance;
    }
    // y grows upward, so the next line lies lower.
    baseline -= lineAdvance();
  });
}

}  // namespace sky::gfx
