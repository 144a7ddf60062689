/*
 * Forwards mesh creation, updates and destruction one to one to the renderer and keeps no ids
 * itself.
 */
#include "engine/render/gpu_mesh_uploader.h"

namespace sky {

gfx::MeshId GpuMeshUploader::Create(const gfx::MeshData& mesh) {
  return renderer_.CreateMesh(mesh);
}

void GpuMeshUploader::Update(gfx::MeshId id, const gfx::MeshData& mesh) {
  renderer_.UpdateMesh(id, mesh);
}

void GpuMeshUploader::Destroy(gfx::MeshId id) {
  renderer_.DestroyMesh(id);
}

}  // namespace sky
