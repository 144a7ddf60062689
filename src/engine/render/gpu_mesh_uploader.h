/*
 * Lets code that knows only the MeshUploader interface put its meshes into a gfx::Renderer, which
 * is held by reference and must outlive this object.
 */
#pragma once

#include "engine/gfx/renderer.h"
#include "engine/render/mesh_uploader.h"

namespace sky {

// Hands meshes to the renderer backend.
class GpuMeshUploader : public MeshUploader {
 public:
  explicit GpuMeshUploader(gfx::Renderer& renderer) : renderer_(renderer) {}
  gfx::MeshId Create(const gfx::MeshData& mesh) override;
  void Update(gfx::MeshId id, const gfx::MeshData& mesh) override;
  void Destroy(gfx::MeshId id) override;

 private:
  gfx::Renderer& renderer_;
};

}  // namespace sky
