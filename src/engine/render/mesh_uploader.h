#pragma once

#include "engine/gfx/frame_desc.h"
#include "engine/gfx/mesh_data.h"

namespace sky {

// Where built meshes go: the GPU in the game, a counter in tests.
class MeshUploader {
 public:
  virtual ~MeshUploader() = default;
  virtual gfx::MeshId Create(const gfx::MeshData& mesh) = 0;
  virtual void Update(gfx::MeshId id, const gfx::MeshData& mesh) = 0;
  virtual void Destroy(gfx::MeshId id) = 0;
};

}  // namespace sky
