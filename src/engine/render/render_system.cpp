/*
 * Joins the world's frame description, the screen UI and the renderer. Render fills frame_ from
 * the world, then Gui adds the UI to the same frame_ and draws it, so Render has to run first.
 * Both translate content's textures through textures_.
 */
#include "engine/render/render_system.h"

#include <array>

#include "engine/render/register_render_types.h"
#include "engine/ui/ui_system.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {

RenderSystem::RenderSystem(gfx::Renderer& renderer)
    : renderer_(renderer), uploader_(renderer), builder_(uploader_) {
  for (const auto& [texture, kind] : RegisterBuiltinTextures())
    textures_[texture.id] = renderer_.Builtin(kind);
}

RenderSystem::~RenderSystem() {
  // Built-in textures are in textures_ but not in owned_, so they are left to the renderer.
  for (gfx::TextureId t : owned_) renderer_.DestroyTexture(t);
}

RenderSystem* RenderSystem::Find() {
  return Runtime::HasCurrent() ? Runtime::Current().System<RenderSystem>() : nullptr;
}

Texture RenderSystem::AddTexture(std::string name, const gfx::Image& image,
                                 const gfx::TextureOptions& options) {
  const Texture t = Assets::RegisterTexture(std::move(name), image.width, image.height);
  const gfx::TextureId id = renderer_.CreateTexture(image, options);
  auto& slot = textures_[t.id];
  // Only a texture made here earlier is destroyed on replacement; a new slot or a built-in one
  // matches nothing in owned_.
  for (gfx::TextureId& o : owned_)
    if (o == slot) {
      renderer_.DestroyTexture(o);
      o = id;
      slot = id;
      return t;
    }
  slot = id;
  owned_.push_back(id);
  return t;
}

void RenderSystem::Render() {
  builder_.Build(Runtime::Current().world(), Time::time(), Time::deltaTime(), textures_, frame_);
}

void RenderSystem::Gui(const std::function<void()>& drawBehaviours) {
  // Runs before the draw list is read, so what the behaviours draw shows in this frame.
  drawBehaviours();
  frame_.screen.clear();
  if (const UiSystem* ui = UiSystem::Find())
    UiConverter::Append(ui->drawList(), textures_, frame_.screen);
  renderer_.DrawFrame(frame_, Screen::width(), Screen::height());
}

}  // namespace sky
