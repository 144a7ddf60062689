/*
 * Turns quads, glyphs, billboards and discs into a triangle list split into runs for drawing.
 * World sprites go to the end of the list through AddQuad or AddDisc, while screen quads and
 * glyphs pass through AddFlatQuad, which may slip them into an earlier run. Three vectors move in
 * step: the runs cover vertices_ without gaps, and boxes_ holds one entry per six vertices, so a
 * vertex index divided by six finds its box.
 */
#include "engine/gfx/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sky::gfx {

void SpriteBatch::Clear() {
  vertices_.clear();
  runs_.clear();
  boxes_.clear();
}

// Inserts at vertex index at, shifting whatever follows; the caller adds the box and corrects the
// runs.
void SpriteBatch::Put(size_t at, const std::array<Vec3, 4>& corners, const Rect& uv, Color color) {
  const std::array<Vec2, 4> uvs = {Vec2{uv.xMin(), uv.yMin()}, Vec2{uv.xMin(), uv.yMax()},
                                   Vec2{uv.xMax(), uv.yMax()}, Vec2{uv.xMax(), uv.yMin()}};
  std::array<SpriteVertex, 6> quad;
  size_t n = 0;
  // Two triangles, 0-1-2 and 0-2-3, that share the diagonal from the first corner to the third.
  for (size_t i : {0u, 1u, 2u, 0u, 2u, 3u}) quad[n++] = {corners[i], uvs[i], color};
  vertices_.insert(vertices_.begin() + static_cast<std::ptrdiff_t>(at), quad.begin(), quad.end());
}

void SpriteBatch::AddQuad(const std::array<Vec3, 4>& corners, const Rect& uv, Color color,
                          TextureId texture, BlendMode blend) {
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend) {
    runs_.push_back({texture, blend, false, static_cast<uint32_t>(vertices_.size()), 0});
  }
  Put(vertices_.size(), corners, uv, color);
  constexpr float kAll = std::numeric_limits<float>::infinity();
  // An endless box overlaps every finite one, so no later screen quad can be moved to before this
  // sprite.
  boxes_.push_back({-kAll, -kAll, kAll, kAll});
  runs_.back().count += 6;
}

void SpriteBatch::AddFlatQuad(const std::array<Vec3, 4>& corners, const Rect& uv, Color color,
                              TextureId texture, bool opaque) {
  Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec3& c : corners) {
    box = {std::min(box.xMin, c.x), std::min(box.yMin, c.y), std::max(box.xMax, c.x),
           std::max(box.yMax, c.y)};
  }
  // Back through the runs until one shares the texture and blending or one of its quads lies
  // underneath.
  size_t target = runs_.size();
  // Counts down to run 0 without the unsigned index wrapping. The match is tested before the
  // overlap because joining a run puts the quad behind that run's own quads, so overlapping them
  // does no harm; only the runs passed over on the way must be clear of it.
  for (size_t r = runs_.size(); r-- > 0;) {
    const SpriteRun& run = runs_[r];
    if (run.texture == texture && run.blend == BlendMode::Alpha && run.opaque == opaque) {
      target = r;
      break;
    }
    // Vertex numbers become box numbers: a run with first 12 and count 18 owns boxes 2, 3 and 4.
    const auto first = boxes_.begin() + run.first / 6;
    if (std::any_of(first, first + run.count / 6, [&](const Box& b) { return b.Overlaps(box); }))
      break;
  }
  if (target == runs_.size()) {
    runs_.push_back(
        {texture, BlendMode::Alpha, opaque, static_cast<uint32_t>(vertices_.size()), 0});
    target = runs_.size() - 1;
  }
  SpriteRun& run = runs_[target];
  const uint32_t end = run.first + run.count;
  Put(end, corners, uv, color);
  // Say run 0 has 12 vertices and run 1 starts at 12. A quad joining run 0 goes in at vertex 12
  // and box 2, run 0 grows to 18, and run 1 must now start at 18.
  boxes_.insert(boxes_.begin() + end / 6, box);
  run.count += 6;
  for (size_t r = target + 1; r < runs_.size(); ++r) runs_[r].first += 6;
}

void SpriteBatch::AddScreenQuad(const ScreenQuad& quad, TextureId texture, bool opaqueTexture) {
  const Rect& r = quad.rect;
  // The pivot is a share of the rect: 0.5 on a rect with x 100 and width 40 turns about 120.
  Vec2 pivot{r.x + quad.pivot.x * r.width, r.y + quad.pivot.y * r.height};
  float radians = quad.rotation * Mathf::Deg2Rad;
  float c = std::cos(radians), s = std::sin(radians);
  auto place = [&](float x, float y) {
    float dx = x - pivot.x, dy = y - pivot.y;
    return Vec3{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c, 0.0f};
  };
  AddFlatQuad({place(r.xMin(), r.yMin()), place(r.xMin(), r.yMax()), place(r.xMax(), r.yMax()),
               place(r.xMax(), r.yMin())},
              quad.uv, quad.color, texture, opaqueTexture && quad.color.a >= 1.0f);
}

void SpriteBatch::AddGlyphs(std::span<const GlyphQuad> glyphs, Color color, TextureId texture) {
  // Each glyph looks for its run separately, so one overlapping glyph does not keep the others
  // from merging.
  for (const GlyphQuad& g : glyphs) {
    const Rect& r = g.rect;
    AddFlatQuad({Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0},
                 Vec3{r.xMax(), r.yMax(), 0}, Vec3{r.xMax(), r.yMin(), 0}},
                g.uv, color, texture, false);
  }
}

void SpriteBatch::AddBillboard(Vec3 centre, Vec3 right, Vec3 up, float size, float rotationDegrees,
                               const Rect& uv, Color color, TextureId texture, BlendMode blend) {
  float radians = rotationDegrees * Mathf::Deg2Rad;
  float half = size * 0.5f;
  // The half axes after turning: at 0 degrees x is right and y is up, at 90 degrees x is up and y
  // is minus right. The size holds only if both vectors passed in have length 1.
  Vec3 x = (right * std::cos(radians) + up * std::sin(radians)) * half;
  Vec3 y = (up * std::cos(radians) - right * std::sin(radians)) * half;
  AddQuad({centre - x - y, centre - x + y, centre + x + y, centre + x - y}, uv, color, texture,
          blend);
}

void SpriteBatch::AddDisc(Vec3 centre, Vec3 right, Vec3 up, float size, float rotationDegrees,
                          float reach, const Rect& uv, Color color, TextureId texture,
                          BlendMode blend) {
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend) {
    runs_.push_back({texture, blend, false, static_cast<uint32_t>(vertices_.size()), 0});
  }
  const float radians = rotationDegrees * Mathf::Deg2Rad;
  const float half = size * 0.5f;
  const Vec3 x = (right * std::cos(radians) + up * std::sin(radians)) * half;
  const Vec3 y = (up * std::cos(radians) - right * std::sin(radians)) * half;
  // The octagon's sides touch the disc: its corners lie at reach / cos(22.5 degrees), at
  // 22.5 + 45 k degrees, all inside the square while reach <= 1.
  const float r = std::clamp(reach, 0.0f, 1.0f);
  // With reach 1 the first corner is (1, 0.414), on the square's edge; the other seven mirror it.
  const float a = r, b = r * 0.41421356f;  // tan(22.5 degrees)
  const std::array<Vec2, 8> corners = {Vec2{a, b},  Vec2{b, a},  Vec2{-b, a}, Vec2{-a, b},
                                       Vec2{-a, -b}, Vec2{-b, -a}, Vec2{b, -a}, Vec2{a, -b}};
  auto vertex = [&](Vec2 c) {
    return SpriteVertex{centre + x * c.x + y * c.y,
                        {uv.x + (c.x + 1) * 0.5f * uv.width, uv.y + (c.y + 1) * 0.5f * uv.height},
                        color};
  };
  // A fan from corner 0: i runs from 1 to 6, giving six triangles and 18 vertices.
  for (size_t i = 1; i + 1 < corners.size(); ++i)
    for (size_t k : {size_t{0}, i, i + 1}) vertices_.push_back(vertex(corners[k]));
  // One box per six vertices, as for quads; a world sprite covers everything.
  constexpr float kAll = std::numeric_limits<float>::infinity();
  // 18 vertices need three boxes; any other number would put later boxes out of step with their
  // vertices.
  boxes_.insert(boxes_.end(), 3, {-kAll, -kAll, kAll, kAll});
  runs_.back().count += 18;
}

}  // namespace sky::gfx
