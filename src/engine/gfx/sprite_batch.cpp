#include "engine/gfx/sprite_batch.h"

#include <cmath>

namespace sky::gfx {

void SpriteBatch::Clear() {
  vertices_.clear();
  runs_.clear();
}

void SpriteBatch::AddQuad(const std::array<Vec3, 4>& corners, const Rect& uv, Color color,
                          TextureId texture, BlendMode blend) {
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend) {
    runs_.push_back({texture, blend, static_cast<uint32_t>(vertices_.size()), 0});
  }
  const std::array<Vec2, 4> uvs = {Vec2{uv.xMin(), uv.yMin()}, Vec2{uv.xMin(), uv.yMax()},
                                   Vec2{uv.xMax(), uv.yMax()}, Vec2{uv.xMax(), uv.yMin()}};
  for (int i : {0, 1, 2, 0, 2, 3}) {
    vertices_.push_back({corners[static_cast<size_t>(i)], uvs[static_cast<size_t>(i)], color});
  }
  runs_.back().count += 6;
}

void SpriteBatch::AddScreenQuad(const ScreenQuad& quad, TextureId texture) {
  const Rect& r = quad.rect;
  Vec2 pivot{r.x + quad.pivot.x * r.width, r.y + quad.pivot.y * r.height};
  float radians = quad.rotation * Mathf::Deg2Rad;
  float c = std::cos(radians), s = std::sin(radians);
  auto place = [&](float x, float y) {
    float dx = x - pivot.x, dy = y - pivot.y;
    return Vec3{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c, 0.0f};
  };
  AddQuad({place(r.xMin(), r.yMin()), place(r.xMin(), r.yMax()), place(r.xMax(), r.yMax()),
           place(r.xMax(), r.yMin())},
          quad.uv, quad.color, texture);
}

void SpriteBatch::AddGlyphs(std::span<const GlyphQuad> glyphs, Color color, TextureId texture) {
  for (const GlyphQuad& g : glyphs) {
    const Rect& r = g.rect;
    AddQuad({Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
             Vec3{r.xMax(), r.yMin(), 0}},
            g.uv, color, texture);
  }
}

void SpriteBatch::AddBillboard(Vec3 centre, Vec3 right, Vec3 up, float size, float rotationDegrees,
                               const Rect& uv, Color color, TextureId texture, BlendMode blend) {
  float radians = rotationDegrees * Mathf::Deg2Rad;
  float half = size * 0.5f;
  Vec3 x = (right * std::cos(radians) + up * std::sin(radians)) * half;
  Vec3 y = (up * std::cos(radians) - right * std::sin(radians)) * half;
  AddQuad({centre - x - y, centre - x + y, centre + x + y, centre + x - y}, uv, color, texture,
          blend);
}

}  // namespace sky::gfx
