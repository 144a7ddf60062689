#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/gfx/frame_desc.h"
#include "engine/gfx/renderer.h"
#include "engine/render/frame_builder.h"
#include "engine/render/gpu_mesh_uploader.h"
#include "engine/render/ui_converter.h"

namespace sky {

// Draws the scene on the desktop through the renderer the application made (with its window).
// Each frame, after the after-frame rules, it describes the world: cameras by depth, the first
// environment, lamps, models, terrain, the sea, particles and world bars. In the GUI pass it
// runs the behaviours' GUI rules, adds the screen UI's draw list over the world and draws the
// frame; the application swaps the window afterwards.
//   auto renderer = gfx::Renderer::Create(error);
//   runtime.AddSystem(std::make_unique<RenderSystem>(*renderer));
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(gfx::Renderer& renderer);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The render system of the current runtime, or null (headless runs have none).
  static RenderSystem* Find();

  void Render() override;
  void Gui(const std::function<void()>& drawBehaviours) override;

  // A picture content may name (a renderer's mainTexture, a UI sprite); returns it as known to
  // content. A second picture of the same name replaces the first.
  Texture AddTexture(std::string name, const gfx::Image& image,
                     const gfx::TextureOptions& options = {});

  // What the last frame cost: draw calls and triangles.
  const gfx::RenderStats& stats() const { return renderer_.stats(); }
  // The last frame as handed to the renderer.
  const gfx::FrameDesc& frame() const { return frame_; }
  const FrameBuilder& builder() const { return builder_; }
  gfx::Renderer& renderer() { return renderer_; }

 private:
  gfx::Renderer& renderer_;
  GpuMeshUploader uploader_;
  FrameBuilder builder_;
  UiConverter::TextureTable textures_;
  std::vector<gfx::TextureId> owned_;
  gfx::FrameDesc frame_;
};

}  // namespace sky
