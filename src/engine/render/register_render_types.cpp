/*
 * Registers the render types and the built-in textures under the names content uses. RenderSystem
 * calls RegisterBuiltinTextures itself, to link each registered texture to the renderer's own.
 */
#include "engine/render/register_render_types.h"

#include <string>

#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {

std::vector<std::pair<Texture, gfx::BuiltinTexture>> RegisterBuiltinTextures() {
  std::vector<std::pair<Texture, gfx::BuiltinTexture>> out;
  for (gfx::BuiltinTexture kind : gfx::kBuiltinTextures) {
    // Made here just for its width and height; the pixels are dropped.
    const gfx::Image image = gfx::MakeBuiltinTexture(kind);
    out.emplace_back(Assets::RegisterTexture(std::string(gfx::BuiltinTextureName(kind)),
                                             image.width, image.height),
                     kind);
  }
  return out;
}

void RegisterRenderTypes() {
  TypeOf<Camera>();
  TypeOf<Environment>();
  TypeOf<Light>();
  TypeOf<Renderer>();
  TypeOf<ModelRenderer>();
  TypeOf<TerrainRenderer>();
  TypeOf<WaterRenderer>();
  TypeOf<ParticleEmitter>();
  TypeOf<WorldBar>();
  TypeOf<Animation>();
  RegisterBuiltinTextures();
}

}  // namespace sky
