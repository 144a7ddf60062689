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
  bool opaque = false;  // every pixel covers what is under it: drawn without blending
  uint32_t first = 0;  // first vertex
  uint32_t count = 0;  // vertices, six per quad
};

// Collects textured, coloured quads in the order given, merging neighbours that share texture
// and blend mode into one run. A screen quad or glyph also joins an earlier run of its texture
// when nothing drawn since overlaps it on screen, which leaves the picture as it was with fewer
// draw calls. Pure CPU; the renderer uploads the vertices.
class SpriteBatch {
 public:
  void Clear();

  // Corners in order bottom-left, top-left, top-right, bottom-right of the uv rect. Always
  // drawn after everything added before it.
  void AddQuad(const std::array<Vec3, 4>& corners, const Rect& uv, Color color, TextureId texture,
               BlendMode blend = BlendMode::Alpha);
  // A screen quad turned about its pivot; z = 0. With an opaque texture (a plain colour) a
  // quad of full alpha goes into a run drawn without blending, which software drawing pays for
  // per pixel.
  void AddScreenQuad(const ScreenQuad& quad, TextureId texture, bool opaqueTexture = false);
  void AddGlyphs(std::span<const GlyphQuad> glyphs, Color color, TextureId texture);
  // A square around centre spanned by the camera's right and up axes, turned on screen.
  void AddBillboard(Vec3 centre, Vec3 right, Vec3 up, float size, float rotationDegrees,
                    const Rect& uv, Color color, TextureId texture, BlendMode blend);

  // The same square cut down to the octagon round the disc of `reach` (a share of half the
  // size, at most 1) about its centre: for a round look whose texels are clear beyond that
  // disc, the same picture over fewer pixels.
  void AddDisc(Vec3 centre, Vec3 right, Vec3 up, float size, float rotationDegrees, float reach,
               const Rect& uv, Color color, TextureId texture, BlendMode blend);

  const std::vector<SpriteVertex>& vertices() const { return vertices_; }
  const std::vector<SpriteRun>& runs() const { return runs_; }

 private:
  // The screen area a quad covers; world quads cover everything, so nothing passes them.
  struct Box {
    float xMin, yMin, xMax, yMax;
    bool Overlaps(const Box& b) const {
      return xMin < b.xMax && b.xMin < xMax && yMin < b.yMax && b.yMin < yMax;
    }
  };
  // A screen quad, into the earliest run of its texture it can join.
  void AddFlatQuad(const std::array<Vec3, 4>& corners, const Rect& uv, Color color,
                   TextureId texture, bool opaque);
  void Put(size_t at, const std::array<Vec3, 4>& corners, const Rect& uv, Color color);

  std::vector<SpriteVertex> vertices_;
  std::vector<SpriteRun> runs_;
  std::vector<Box> boxes_;  // one per quad, in the vertices' order
};

}  // namespace sky::gfx
