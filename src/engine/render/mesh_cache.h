#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/gfx/frame_desc.h"
#include "engine/gfx/mesh_data.h"
#include "engine/render/mesh_uploader.h"
#include "platform/render.h"

namespace sky {

// The meshes of models and terrain, built once and kept. Models with the same parts share one
// mesh however many copies of them are about; a terrain's ground is rebuilt only when its
// heights change. Meshes reach the uploader only when something draws them on their own (static
// geometry is merged from the kept triangles instead).
class MeshCache {
 public:
  struct Entry {
    gfx::MeshData data;
    uint64_t key = 0;  // the same for the same content
    gfx::MeshId mesh;  // none until uploaded
  };

  explicit MeshCache(MeshUploader& uploader) : uploader_(uploader) {}
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The mesh of a model's parts; null when it has none.
  Entry* Model(std::span<const ModelPart> parts);
  // The ground of a terrain; null while it has no grid of at least 2 x 2 samples.
  Entry* Terrain(const TerrainRenderer& terrain);
  // The entry as a mesh of its own, uploaded the first time it is asked for.
  gfx::MeshId Upload(Entry& entry);
  // Lets go of the ground of terrains not asked for since the last call (they are gone).
  void DropUnusedTerrain();

  size_t modelCount() const { return models_.size(); }
  size_t terrainCount() const { return terrain_.size(); }

  // One flat-shaded mesh of coloured primitives, each part placed in the model's frame.
  static gfx::MeshData BuildModel(std::span<const ModelPart> parts);
  static gfx::MeshData BuildTerrain(const TerrainRenderer& terrain);
  static uint64_t ModelKey(std::span<const ModelPart> parts);

 private:
  struct ModelEntry {
    Entry entry;
    std::vector<ModelPart> parts;
  };
  struct TerrainEntry {
    Entry entry;
    uint32_t revision = 0;
    bool used = false;
  };

  void Release(Entry& entry);

  MeshUploader& uploader_;
  std::unordered_map<uint64_t, std::unique_ptr<ModelEntry>> models_;
  std::unordered_map<uint64_t, std::unique_ptr<TerrainEntry>> terrain_;  // by component handle
};

}  // namespace sky
