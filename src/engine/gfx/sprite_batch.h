#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/gfx/font_atlas.h"
#include "engine/gfx/frame_desc.h"
#include "platform/math.h"

namespace sky::gfx {

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

// A run of consecutive triangles sharing a texture and blend mode: one draw call.
struct SpriteRun {
  TextureId texture;
  BlendMode blend = BlendMode::Alpha;
  uint32_t first = 0;  // first vertex
  uint32_t count = 0;  // vertices, six per quad
};

// Collects textured, coloured quads in the order given, merging neighbours that share texture
// and blend mode into one run. Pure CPU; the renderer uploads the vertices.
class SpriteBatch {
 public:
  void Clear();

  // Corners in order bottom-left, top-left, top-right, bottom-right of the uv rect.
  void AddQuad(const std::array<Vec3, 4>& corners, const Rect& uv, Color color, TextureId texture,
               BlendMode blend = BlendMode::Alpha);
  // A screen quad turned about its pivot; z = 0.
  void AddScreenQuad(const ScreenQuad& quad, TextureId texture);
  void AddGlyphs(std::span<const GlyphQuad> glyphs, Color color, TextureId texture);
  // A square around centre spanned by the camera's right and up axes, turned on screen.
  void AddBillboard(Vec3 centre, Vec3 right, Vec3 up, float size, float rotationDegrees,
                    const Rect& uv, Color color, TextureId texture, BlendMode blend);

  const std::vector<SpriteVertex>& vertices() const { return vertices_; }
  const std::vector<SpriteRun>& runs() const { return runs_; }

 private:
  std::vector<SpriteVertex> vertices_;
  std::vector<SpriteRun> runs_;
};

}  // namespace sky::gfx
