/*
 * Turns the UI's draw list into screen items, keeping its order because later items may lie over
 * earlier ones. Append sends each quad to AppendQuad and each visible text to ToText. A full quad
 * becomes one item, while a partly filled one is cut into horizontal strips that share its colour,
 * texture and turn. Nothing is kept between calls; the results are added to the end of the
 * caller's vector.
 */
#include "engine/render/ui_converter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace sky {
namespace {

gfx::TextureId Lookup(const Texture& t, const UiConverter::TextureTable& textures) {
  // No picture and a picture the table does not hold both give the default id.
  if (!t) return {};
  auto it = textures.find(t.id);
  return it == textures.end() ? gfx::TextureId{} : it->second;
}

// The pivot as a share of the rectangle, the way screen quads take it.
Vec2 PivotShare(Vec2 pivot, const Rect& r) {
  // The share may lie outside 0 to 1: a pivot at x = 50 for a strip from 60 that is 20 wide gives
  // -0.5. A side of no length takes the middle instead of dividing by zero.
  return {r.width != 0 ? (pivot.x - r.x) / r.width : 0.5f,
          r.height != 0 ? (pivot.y - r.y) / r.height : 0.5f};
}

// The part of the quad's texture under a part of its rectangle.
Rect UvOf(const UiQuad& q, const Rect& part) {
  // Divides by the quad's size, which AppendQuad has checked to be above zero. A part from y =
  // 110, 2 high, in a rectangle from 100, 50 high, covers 0.2 to 0.24 of the texture part's
  // height.
  const float u0 = (part.x - q.rect.x) / q.rect.width, u1 = (part.xMax() - q.rect.x) / q.rect.width;
  const float v0 = (part.y - q.rect.y) / q.rect.height;
  const float v1 = (part.yMax() - q.rect.y) / q.rect.height;
  return {q.uv.x + u0 * q.uv.width, q.uv.y + v0 * q.uv.height, (u1 - u0) * q.uv.width,
          (v1 - v0) * q.uv.height};
}

std::pair<gfx::HAlign, gfx::VAlign> Align(TextAnchor a) {
  using H = gfx::HAlign;
  using V = gfx::VAlign;
  switch (a) {
    case TextAnchor::UpperLeft:
      return {H::Left, V::Top};
    case TextAnchor::UpperCenter:
      return {H::Center, V::Top};
    case TextAnchor::UpperRight:
      return {H::Right, V::Top};
    case TextAnchor::MiddleLeft:
      return {H::Left, V::Middle};
    case TextAnchor::MiddleCenter:
      return {H::Center, V::Middle};
    case TextAnchor::MiddleRight:
      return {H::Right, V::Middle};
    case TextAnchor::LowerLeft:
      return {H::Left, V::Bottom};
    case TextAnchor::LowerCenter:
      return {H::Center, V::Bottom};
    case TextAnchor::LowerRight:
      return {H::Right, V::Bottom};
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers that
  // check switches can point out a missing one.
  return {H::Left, V::Top};
}

}  // namespace

// Any name not listed, the empty one included, falls back to the plain sans face.
gfx::FontFace UiConverter::Face(const std::string& font) {
  if (font == "menu-bold") return gfx::FontFace::SansBold;
  if (font == "hud") return gfx::FontFace::Hud;
  if (font == "hud-bold") return gfx::FontFace::HudBold;
  return gfx::FontFace::Sans;
}

gfx::ScreenText UiConverter::ToText(const UiText& text) {
  gfx::ScreenText out;
  out.text = text.text;
  out.rect = text.rect;
  out.font = Face(text.font);
  out.pixelSize = text.pixelSize;
  out.color = text.color;
  std::tie(out.hAlign, out.vAlign) = Align(text.alignment);
  out.shadow = text.shadow;
  return out;
}

void UiConverter::AppendQuad(const UiQuad& q, const TextureTable& textures,
                             std::vector<gfx::ScreenItem>& out) {
  // A see-through quad (a panel that only catches clicks) leaves the picture as it was, yet
  // would cost its every pixel.
  if (q.rect.width <= 0 || q.rect.height <= 0 || q.radialFill <= 0 || q.color.a <= 0) return;
  gfx::ScreenQuad base;
  base.color = q.color;
  base.texture = Lookup(q.texture, textures);
  base.rotation = q.rotation;
  if (q.radialFill >= 1) {
    base.rect = q.rect;
    base.uv = q.uv;
    base.pivot = PivotShare(q.pivot, q.rect);
    out.push_back(base);
    return;
  }
  // The filled slice, unturned: the turn goes onto each strip, about the same pivot.
  UiQuad flat = q;
  // The strips are level in the unturned shape. Left turned here, the slice would be turned a
  // second time by the rotation in base.
  flat.rotation = 0;
  const std::vector<UiVertex> fan = flat.Polygon();
  if (fan.size() < 3) return;
  // Strips are about 2 units high, within limits: a height of 100 gives 50 strips of 2, a height
  // of 3 gives 4 of 0.75, and a height of 300 gives 64 of about 4.7.
  const int strips = std::clamp(static_cast<int>(std::ceil(q.rect.height / 2.0f)), 4, 64);
  const float h = q.rect.height / static_cast<float>(strips);
  for (int i = 0; i < strips; ++i) {
    const float y0 = q.rect.y + h * static_cast<float>(i);
    // The outline is measured at the strip's middle, so its slanted edges become small steps.
    const float y = y0 + 0.5f * h;
    std::array<float, 16> xs;
    size_t n = 0;
    for (size_t k = 0; k < fan.size() && n < xs.size(); ++k) {
      const Vec2 a = fan[k].position, b = fan[(k + 1) % fan.size()].position;
      // Each edge owns its upper or lower end but not both, so a corner right on the line is not
      // counted twice for an outline passing through it. Level edges never match, which keeps the
      // division below from being by zero.
      if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
        xs[n++] = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
    }
    // Sorted crossings pair up as entry and exit: 10, 30, 50, 90 means filled from 10 to 30 and
    // from 50 to 90, with a gap between.
    std::sort(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t k = 0; k + 1 < n; k += 2) {
      if (xs[k + 1] <= xs[k]) continue;
      gfx::ScreenQuad strip = base;
      strip.rect = {xs[k], y0, xs[k + 1] - xs[k], h};
      strip.uv = UvOf(q, strip.rect);
      // The share is worked out anew for each strip so that all of them turn about the same point;
      // with the quad's own share each would turn about a point of its own.
      strip.pivot = PivotShare(q.pivot, strip.rect);
      out.push_back(strip);
    }
  }
}

void UiConverter::Append(const UiDrawList& list, const TextureTable& textures,
                         std::vector<gfx::ScreenItem>& out) {
  // Texts that are empty or fully transparent are dropped here, while AppendQuad drops the quads
  // that would not show.
  for (const UiItem& item : list.items()) {
    if (const auto* q = std::get_if<UiQuad>(&item))
      AppendQuad(*q, textures, out);
    else if (const auto* t = std::get_if<UiText>(&item); t && !t->text.empty() && t->color.a > 0)
      out.push_back(ToText(*t));
  }
}

}  // namespace sky
