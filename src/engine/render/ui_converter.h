#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gfx/frame_desc.h"
#include "engine/ui/ui_draw_list.h"

namespace sky {

// The screen UI's draw list as the renderer's screen items, in the same order. Quads keep their
// colour, texture part and turn; a radial fill becomes a stack of thin strips that together
// cover the filled slice; text keeps its box, font, size, alignment and shadow.
class UiConverter {
 public:
  // The renderer's texture for each picture known to content, by its id.
  using TextureTable = std::unordered_map<uint32_t, gfx::TextureId>;

  static void Append(const UiDrawList& list, const TextureTable& textures,
                     std::vector<gfx::ScreenItem>& out);
  static void AppendQuad(const UiQuad& quad, const TextureTable& textures,
                         std::vector<gfx::ScreenItem>& out);
  static gfx::ScreenText ToText(const UiText& text);
  static gfx::FontFace Face(const std::string& font);
};

}  // namespace sky
